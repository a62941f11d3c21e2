// A new player's account against the real holdem-server: the placeholder nickname and starter
// characters of a seed entry without a nickname, a starter character chosen and kept, a nickname
// another account holds in another case refused, a good one bound on the socket, and a purchase
// at the server's prices whatever the form claims.

#include "common/protocol/endpoints.h"
#include "tests/server/server_e2e.h"

#include <fstream>

namespace holdem::server::testing {
namespace {

namespace path = protocol::path;

// The empty third field is the nickname, and SetUp writes no player_name for this account, so the
// server has to choose one.
const SeedAccount newcomer{"new@test.local", "new player pass", ""};

// The test goes through a fixed order: SetUp writes the seed file, the test starts the server on
// it, and the sign-in answer kept in login supplies the token for each later call.
class AccountE2E : public ServerE2E {
protected:
    void SetUp() override {
        ServerE2E::SetUp();
        Json seed = Json::array();
        seed.push_back({{"email", first_account.email},
                        {"password", first_account.password},
                        {"player_name", first_account.name}});
        // 1000 money and 500 cash are the starting figures for the purchase sums further down.
        seed.push_back(
            {{"email", newcomer.email}, {"password", newcomer.password}, {"money", 1000}, {"cash", 500}});
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a server starts.
        std::ofstream(seed_file) << seed.dump();
    }

    // Posts a form under the current token and returns the part of the body that belongs to the
    // endpoint. login must hold a sign-in answer first, and the endpoint must be a known one,
    // since its entry is dereferenced. A missing answer comes back as null, so a retCode check on
    // it fails.
    Json call(std::string_view endpoint, const FormFields& fields) {
        const Json body =
            http_post(server->web_port, std::string(endpoint), fields, login.value("Token", "")).json();
        return body.is_object() ? body.value(std::string(protocol::find_endpoint(endpoint)->answer), Json())
                                : Json();
    }

    std::unique_ptr<test_support::ServerProcess> server;
    // The latest sign-in answer. A new sign-in revokes the token before it, so its answer has to
    // be stored here or later calls would carry a dead token.
    Json login;
};

TEST_F(AccountE2E, ANewPlayerPicksACharacterAndANicknameAndBuysAtTheServersPrices) {
    server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    login = sign_in(server->web_port, newcomer);
    ASSERT_EQ(login.value("retCode", 0), 1) << login;
    const std::string placeholder = login.value("PlayerName", "");
    EXPECT_EQ(placeholder.rfind("UserName_", 0), 0u) << placeholder;
    // Nine characters of prefix and at least two digits.
    EXPECT_GE(placeholder.size(), 11u);
    EXPECT_EQ(login["Possession"], "1,0,0,0,0,0,0,0,1,0,0,0");
    const std::string uuid = login.value("uuID", "");
    const std::string id = login.value("Holdem_Account_ID", "");

    // Character 3 is refused now and bought further down, so the same number covers both sides of
    // the ownership rule.
    EXPECT_EQ(call(path::ChangeCharacter, {{"uuid", uuid}, {"ch_no", "3"}})["retCode"], -1) << "not owned";
    EXPECT_EQ(call(path::ChangeCharacter, {{"uuid", uuid}, {"ch_no", "8"}})["retCode"], 1);
    EXPECT_EQ(call(path::ChangeUserName, {{"uuid", uuid}, {"newName", "playerONE"}})["retCode"], -15);
    EXPECT_EQ(call(path::ChangeUserName, {{"uuid", uuid}, {"newName", "new comer"}})["retCode"], -16);
    ASSERT_EQ(call(path::ChangeUserName, {{"uuid", uuid}, {"newName", "Newcomer"}})["retCode"], 1);

    // Signing in again reads the character and nickname back from the server and also renews the
    // token that the socket and the calls below use.
    login = sign_in(server->web_port, newcomer);
    EXPECT_EQ(login["Char_No"], 8) << "the choice is stored";
    EXPECT_EQ(login["PlayerName"], "Newcomer");
    RealtimeClient socket;
    ASSERT_TRUE(socket.connect(server->realtime_port));
    socket.emit("USER_CONNECT",
                {{"AccountID", id}, {"Name", "Newcomer"}, {"Token", login.value("Token", "")}});
    ASSERT_TRUE(socket.next_named("USER_CONNECT"));

    const Json list = call(path::ProductList, {{"uuid", uuid}});
    ASSERT_EQ(list["Products"].size(), 12u);
    // The price is read from the list instead of being written here, so the sums below hold for
    // whatever the server charges. Entry 3 is character 3.
    const Json price = list["Products"][3];
    const Json bought = call(path::ProductUpdate, {{"ID", id},
                                                   {"Cash", "0"},
                                                   {"Money", "90000000"},
                                                   {"Possession", "1,1,1,1,1,1,1,1,1,1,1,1"},
                                                   {"ch_no", "3"},
                                                   {"Count", "3"}});
    EXPECT_EQ(bought["retCode"], 1) << bought;
    // Cash is charged for each of the three, while the character's money is added once; the form's
    // own 0 and 90000000 play no part.
    EXPECT_EQ(bought["Cash"], 500 - 3 * price["Cash"].get<int>());
    EXPECT_EQ(bought["Money"], 1000 + price["Money"].get<std::int64_t>());
    EXPECT_EQ(bought["Possession"], "1,0,0,1,0,0,0,0,1,0,0,0");
    // Three more cost more than the cash that remains, hence -31; character 12 lies beyond the
    // list of twelve, numbered from 0, hence -32.
    EXPECT_EQ(call(path::ProductUpdate, {{"ID", id}, {"ch_no", "5"}, {"Count", "3"}})["retCode"], -31);
    EXPECT_EQ(call(path::ProductUpdate, {{"ID", id}, {"ch_no", "12"}, {"Count", "1"}})["retCode"], -32);

    // A lobby rename: packets built with the new name pass at once, and the announcement too.
    ASSERT_EQ(call(path::ChangeUserName, {{"uuid", uuid}, {"newName", "새이름"}})["retCode"], 1);
    socket.emit("Money Check", {{"Name", "새이름"}, {"AccountID", id}});
    const auto money = socket.next_named("Money Check");
    ASSERT_TRUE(money);
    // The fallback of -1 cannot pass for a balance, so a missing field fails the check. The socket
    // must report the same figures as the web purchase.
    EXPECT_EQ(money->payload.value("Money", std::int64_t{-1}), bought["Money"].get<std::int64_t>());
    EXPECT_EQ(money->payload.value("Cash", -1), bought["Cash"].get<int>());
    socket.emit("Socket_Players_Name_Change", {{"PrevName", "Newcomer"}, {"Name", "새이름"}});
    // Asks once more after the announcement, which must leave the already renamed binding as it
    // is.
    socket.emit("Money Check", {{"Name", "새이름"}, {"AccountID", id}});
    const auto again = socket.next_named("Money Check");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->payload.contains("Result")) << again->payload;
}

} // namespace
} // namespace holdem::server::testing
