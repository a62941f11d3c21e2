// A room move against the real server passes the join rules: after the operator closes the game,
// "Move_Room" seats nobody anywhere.

#include "tests/server/server_e2e.h"

namespace holdem::server::testing {
namespace {

class RoomMoves : public ServerE2E {};

TEST_F(RoomMoves, AMoveAfterTheGameClosedSeatsNobody) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    const auto login = sign_in(server->web_port, first_account);
    RealtimeClient client;
    ASSERT_TRUE(client.connect(server->realtime_port));
    const auto account_id = login.value("Holdem_Account_ID", "");
    client.emit(
        "USER_CONNECT",
        {{"AccountID", account_id}, {"Name", first_account.name}, {"Token", login.value("Token", "")}});
    ASSERT_TRUE(client.next_named("USER_CONNECT"));

    const Json lobby_members = {{"AccountID", account_id}, {"CharacterID", "1"},         {"Type", "6"},
                                {"MaxMember", "6"},        {"RoomRank", "Free"},         {"Blind", "2000"},
                                {"BuyIn", "100000"},       {"Name", first_account.name}, {"Money", "100000"}};
    Json join = lobby_members;
    join["Fast"] = "False";
    join["IsAnte"] = "False";
    client.emit("Join OR Creat", join);
    auto joined = client.next_named("Join OR Creat");
    ASSERT_TRUE(joined);
    const auto room = joined->payload.value("Room_ID", "");
    ASSERT_FALSE(room.empty());

    ASSERT_EQ(server->admin("close-game"), "ok game closed");
    Json move = lobby_members;
    move["RoomID"] = room;
    client.emit("Move_Room", move);
    auto moved = client.next_named("Moving Room");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->payload, Json({{"Room_ID", "Fail"}}));

    client.emit("RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
    auto rooms = client.next_named("RoomsInfo");
    ASSERT_TRUE(rooms);
    for (const auto& [id, listed] : rooms->payload.items())
        EXPECT_EQ(listed.value("CurrentMember", 0), id == room ? 1 : 0) << id;
}

} // namespace
} // namespace holdem::server::testing
