// Room moves against the real server: "Move_Room" from a table seats the player in another room of
// the same kind, told by the event "Move_Room" (a nine-seat table stays nine-seat); refused by the
// join rules, the player goes to the lobby with its stack back.

#include "tests/server/server_e2e.h"

namespace holdem::server::testing {
namespace {

// The sign-in answer and account id are kept in the fixture because later requests need them:
// seat() fills both, so it has to run before lobby_members() or money_check() is used with
// account_id.
class RoomMoves : public ServerE2E {
protected:
    // Signs in, announces and joins a Free table of `size`; the join's answer.
    Json seat(const test_support::ServerProcess& server, RealtimeClient& client, int size) {
        login = sign_in(server.web_port, first_account);
        EXPECT_TRUE(client.connect(server.realtime_port));
        account_id = login.value("Holdem_Account_ID", "");
        client.emit(
            "USER_CONNECT",
            {{"AccountID", account_id}, {"Name", first_account.name}, {"Token", login.value("Token", "")}});
        // The join goes out only after the USER_CONNECT answer has been received, so the
        // connection is already tied to the account when it asks for a seat.
        EXPECT_TRUE(client.next_named("USER_CONNECT"));
        // A join is the common lobby members plus two flags sent as text; Move_Room sends the same
        // members with a RoomID instead.
        Json join = lobby_members(size);
        join["Fast"] = "False";
        join["IsAnte"] = "False";
        client.emit("Join OR Creat", join);
        const auto joined = client.next_named("Join OR Creat");
        return joined ? joined->payload : Json();
    }
    // Numbers travel as strings here, and the size is given twice, as Type and as MaxMember. Money
    // is the stack asked for: 300,000 of the 5,000,000 the account is seeded with.
    Json lobby_members(int size) const {
        return {{"AccountID", account_id},
                {"CharacterID", "1"},
                {"Type", std::to_string(size)},
                {"MaxMember", std::to_string(size)},
                {"RoomRank", "Free"},
                {"Blind", "2000"},
                {"BuyIn", "100000"},
                {"Name", first_account.name},
                {"Money", "300000"}};
    }
    // The events up to the first of `names`, that one included.
    static std::vector<Event> events_until(RealtimeClient& client, const std::vector<std::string>& names) {
        std::vector<Event> events;
        // The loop also ends when no further event comes, so the result may be empty or end with
        // an event that is not in `names`. Callers check for both before they rely on back().
        while (auto event = client.next_event()) {
            if (event->name == "Ping")
                continue;
            events.push_back(*event);
            if (std::find(names.begin(), names.end(), event->name) != names.end())
                break;
        }
        return events;
    }
    // The answer's Money leaves out what lies on a table: 4,700,000 while 300,000 is seated.
    static Json money_check(RealtimeClient& client, const std::string& account_id) {
        client.emit("Money Check", {{"Name", first_account.name}, {"AccountID", account_id}});
        const auto answer = client.next_named("Money Check");
        return answer ? answer->payload : Json();
    }

    Json login;
    std::string account_id;
};

TEST_F(RoomMoves, AMoveFromANineSeatTableSitsInAnotherNineSeatRoomToldByMoveRoom) {
    // Without standing rooms or bots the player's own room is the only one, so the move has to
    // open a new room, where the player gets seat 0.
    auto server = start_server({"--standing-rooms", "none", "--bots", "0"});
    ASSERT_TRUE(server->listening()) << server->log_text();
    RealtimeClient client;
    const Json joined = seat(*server, client, 9);
    const auto room = joined.value("Room_ID", "");
    ASSERT_EQ(room.rfind("Free9.", 0), 0u) << joined.dump();

    Json move = lobby_members(9);
    // The stack asked for differs from the 300,000 of the join, so the chips and the balance below
    // show that the move made its own buy-in and did not carry the old stack over.
    move["Money"] = "200000";
    move["RoomID"] = room;
    client.emit("Move_Room", move);
    const auto events = events_until(client, {"Move_Room", "GoLobby"});
    ASSERT_FALSE(events.empty());
    for (const Event& e : events)
        EXPECT_TRUE(e.name != "Before Moving Room" && e.name != "Moving Room") << e.name;
    const Json& moved = events.back().payload;
    ASSERT_EQ(events.back().name, "Move_Room") << moved.dump();
    const auto new_room = moved.value("Room_ID", "");
    EXPECT_NE(new_room, room);
    EXPECT_EQ(moved.value("Room_Index", -1), 0);
    EXPECT_EQ(moved.value("User_Chips", 0), 200'000);
    // The first 300,000 came back and 200,000 went out, which leaves 4,800,000; without the refund
    // it would be 4,500,000.
    EXPECT_EQ(money_check(client, account_id).value("Money", 0), 5'000'000 - 200'000);
    EXPECT_TRUE(client.take_contract_faults().empty());

    client.emit("RoomsInfo", {{"Type", "1"}, {"MaxMember", "9"}});
    const auto rooms = client.next_named("RoomsInfo");
    ASSERT_TRUE(rooms);
    ASSERT_TRUE(rooms->payload.contains(new_room)) << rooms->payload.dump();
    EXPECT_EQ(rooms->payload[new_room].value("MaxMember", 0), 9) << "the same size";
    EXPECT_EQ(rooms->payload[new_room].value("CurrentMember", 0), 1);
    // The old room may be gone or still be listed, as long as nobody sits in it.
    EXPECT_FALSE(rooms->payload.contains(room) && rooms->payload[room].value("CurrentMember", 0) > 0);
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

TEST_F(RoomMoves, AMoveAfterTheGameClosedGoesToTheLobbyWithTheStackBack) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    RealtimeClient client;
    const Json joined = seat(*server, client, 6);
    const auto room = joined.value("Room_ID", "");
    ASSERT_FALSE(room.empty()) << joined.dump();
    // The balance before the move has to be 4,700,000, or the 5,000,000 at the end would not prove
    // that a stack was returned.
    EXPECT_EQ(money_check(client, account_id).value("Money", 0), 5'000'000 - 300'000);

    // The game closes only after the player is seated, since a closed game is what the move has to
    // be refused for.
    ASSERT_EQ(server->admin("close-game"), "ok game closed");
    Json move = lobby_members(6);
    move["RoomID"] = room;
    client.emit("Move_Room", move);
    const auto events = events_until(client, {"Move_Room", "GoLobby"});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "GoLobby");
    EXPECT_EQ(events.back().payload, Json::object());
    EXPECT_EQ(money_check(client, account_id).value("Money", 0), 5'000'000) << "the stack came back";

    client.emit("RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
    auto rooms = client.next_named("RoomsInfo");
    ASSERT_TRUE(rooms);
    for (const auto& [id, listed] : rooms->payload.items())
        EXPECT_EQ(listed.value("CurrentMember", 0), 0) << id << ": nobody seated anywhere";
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

} // namespace
} // namespace holdem::server::testing
