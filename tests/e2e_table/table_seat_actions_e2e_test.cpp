// A real client core and a protocol-level player at one table: emoticons and phrases show on the
// sender's seat at both ends once the server has relayed them, and sitting out and taking part
// again reach the other player.
#include "common/emoticons.h"
#include "common/protocol/event_names.h"
#include "tests/e2e_hand/members.h"
#include "tests/e2e_hand/table_player.h"
#include "tests/e2e_lobby/lobby_e2e.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace holdem::test_support {
namespace {

namespace fs = std::filesystem;
namespace event = protocol::event;

// No test in this suite looks at a card. The seed goes to the server's deck arguments and must not
// be relied on for any check below.
constexpr std::uint64_t seat_actions_deck_seed = 3301;
// Seats run from 0 to 5. The same number also stands for having no seat: a client that watches
// reports 6 as its Room_Index.
constexpr int chat_table_size = 6;
const e2e::Table chat_table{"Free", 2'000, 100'000, false};
const e2e::Account chat_partner{"north@e2e.test", "north passes", "North", 1'000'000};

// Each test gets a server process and a directory of its own. The process id in the path keeps
// test processes that run at the same time apart, and within one process SetUp and TearDown empty
// the path between tests.
struct TableSeatActionsE2e : ::testing::Test {
    fs::path directory =
        fs::temp_directory_path() / ("holdem_e2e_table_seat_actions_" + std::to_string(getpid()));
    std::unique_ptr<ServerProcess> server;

    void SetUp() override {
        // A run that died before TearDown may have left a directory under the same process id, and
        // the server must not start on its old data.
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        // Both accounts have to be seeded here, since the tests sign in with them. Each holds more
        // than the 100'000 the partner brings to the table.
        const Json seed = Json::array({{{"email", player_a.email},
                                        {"password", player_a.password},
                                        {"player_name", player_a.name},
                                        {"character", 1},
                                        {"money", 50'000'000}},
                                       {{"email", chat_partner.email},
                                        {"password", chat_partner.password},
                                        {"player_name", chat_partner.name},
                                        {"money", chat_partner.money}}});
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the server is started with its path.
        std::ofstream(directory / "seed.json") << seed.dump();
        std::vector<std::string> args = test_deck_arguments(seat_actions_deck_seed);
        for (const char* arg : {"--bots", "0", "--standing-rooms", "none"})
            args.emplace_back(arg);
        server =
            std::make_unique<ServerProcess>(directory / "server", directory / "seed.json", std::move(args));
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // directory is removed in that case too.
        ASSERT_TRUE(server->listening()) << server->log_text();
    }
    void TearDown() override {
        // The server goes first because it works inside the directory. The clients are locals of
        // the test bodies and are gone by now.
        server.reset();
        fs::remove_all(directory);
    }
};

// The room list's slot of the room, its buy-in, confirm.
::testing::AssertionResult join_listed_room(HeadlessClient& client, const std::string& room) {
    if (!lobby_e2e::open_holdem_panel(client))
        return ::testing::AssertionFailure() << "no room list\n" << client.log_text();
    int place = -1;
    // The list is read again on each try, as the room may appear late. A negative place means it
    // is not in the list yet.
    if (!client.wait_until([&] {
            place = lobby_e2e::place_of(lobby_e2e::listed(client), room);
            return place >= 0;
        }))
        return ::testing::AssertionFailure() << "room " << room << " not listed\n" << client.log_text();
    const std::string slot = lobby_e2e::slot_name(place);
    // The conditions run left to right and stop at the first that fails, so no button is clicked
    // before the panel it belongs to is active. One message covers the whole chain; the client's
    // log has to tell which step failed.
    if (!client.click(slot) || !client.click(slot) ||
        !client.wait_for_node("Canvas/enterPanel/RoomInfoPanel",
                              [](const NodeState& s) { return s.active; }) ||
        !client.click("RoomInfoBuyIn") ||
        !client.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; }) ||
        !client.click("ConfirmBuyIn"))
        return ::testing::AssertionFailure() << "no buy-in\n" << client.log_text();
    // Success says only that the confirming click was accepted. Callers still have to wait for the
    // table's scene before they read the seat.
    return ::testing::AssertionSuccess();
}

// The client's emoticon and the partner's phrase are each followed through the server to both
// ends. The partner sits down first, because its room id is what the client looks for in the list.
TEST_F(TableSeatActionsE2e, AnEmoticonAndAPhraseShowOnTheSendersSeatAtBothClients) {
    e2e::TablePlayer partner(chat_partner);
    // Both calls return a refusal, or nothing when they succeed, hence ASSERT_FALSE.
    ASSERT_FALSE(partner.enter(server->web_port, server->realtime_port));
    ASSERT_FALSE(partner.join(chat_table, 100'000));
    HeadlessClient client(directory / "client", *server);
    ASSERT_TRUE(sign_in(client, player_a));
    ASSERT_TRUE(join_listed_room(client, partner.room_id()));
    ASSERT_TRUE(client.wait_for_scene("V_Player_Match_6")) << client.log_text();
    const int own = client.data().value("Room_Index", -1);
    ASSERT_GE(own, 0);
    ASSERT_LT(own, chat_table_size);
    const int partner_seat = partner.seat();
    // Opponent views count the seats after the client's own, going round the table. With own seat
    // 2, seat 4 shows in view 4 - 2 - 1 = 1, and seat 0 in view 0 + 6 - 2 - 1 = 3.
    const int partner_view =
        partner_seat > own ? partner_seat - own - 1 : partner_seat + chat_table_size - own - 1;
    const std::string partner_part = "otherPlayer_" + std::to_string(partner_view) + "/";

    // The client's emoticon: relayed to both, shown on the client's own seat.
    ASSERT_TRUE(client.wait_for_node("openEmoticonPanelButton", [](const NodeState& s) {
        return s.interactable.value_or(false);
    })) << client.log_text();
    ASSERT_TRUE(client.click("openEmoticonPanelButton"));
    // The button's number is the index into emoticon_names, so the relayed name and the sprite are
    // both checked against entry 8.
    ASSERT_TRUE(client.click("emoticonButton_8"));
    const auto echoed = partner.await(event::EMOTICON);
    ASSERT_TRUE(echoed) << "no relay";
    EXPECT_EQ(e2e::seat_number(*echoed, "Index"), own);
    EXPECT_EQ(json_text(*echoed, "EmoticonName"), emoticon_names[8]);
    EXPECT_TRUE(client.wait_for_node("player/emoticonImage", [](const NodeState& s) {
        // The sprite only has to contain the emoticon's name, so a path or suffix around it does
        // no harm.
        return s.active && s.sprite.value_or("").find(std::string(emoticon_names[8])) != std::string::npos;
    })) << client.log_text();
    EXPECT_FALSE(client.state("emoticonPanel").active) << "the picker closed";

    // The partner's phrase: shown on the partner's seat at the client.
    partner.send(event::SPEECH, {{"Index", std::to_string(partner_seat)}, {"Speeching", "Nice hand!"}});
    EXPECT_TRUE(client.wait_for_node(partner_part + "speechText", [](const NodeState& s) {
        return s.active && s.label.value_or("") == "Nice hand!";
    })) << client.log_text();
    const auto own_echo = partner.await(event::SPEECH);
    ASSERT_TRUE(own_echo) << "the sender is relayed its own phrase too";
    EXPECT_EQ(e2e::seat_number(*own_echo, "Index"), partner_seat);
    ASSERT_EQ(client.stop(), 0);
}

// The client changes its state through its own buttons, and the partner's received events show
// that the server passed each change on. The client's display is checked after each event.
TEST_F(TableSeatActionsE2e, SittingOutAndTakingPartAgainShowAtTheOtherClientWithTheServersStack) {
    e2e::TablePlayer partner(chat_partner);
    ASSERT_FALSE(partner.enter(server->web_port, server->realtime_port));
    ASSERT_FALSE(partner.join(chat_table, 100'000));
    HeadlessClient client(directory / "client", *server);
    ASSERT_TRUE(sign_in(client, player_a));
    ASSERT_TRUE(join_listed_room(client, partner.room_id()));
    ASSERT_TRUE(client.wait_for_scene("V_Player_Match_6")) << client.log_text();
    const int own = client.data().value("Room_Index", -1);
    ASSERT_GE(own, 0);
    ASSERT_LT(own, chat_table_size);

    ASSERT_TRUE(client.click("menuButton"));
    ASSERT_TRUE(client.wait_for_node("sitOutButton", [](const NodeState& s) {
        return s.active && s.interactable.value_or(false);
    })) << client.log_text();
    ASSERT_TRUE(client.click("sitOutButton"));
    const auto sat_out = partner.await(event::Change_ParticipationType);
    ASSERT_TRUE(sat_out) << client.log_text();
    EXPECT_EQ(json_text(*sat_out, "ParticipationType"), "SitOut");
    EXPECT_EQ(e2e::seat_number(*sat_out, "Index"), own);
    EXPECT_TRUE(client.wait_for_node("player/sitOutLabel", [](const NodeState& s) { return s.active; }));

    ASSERT_TRUE(client.wait_for_node("participationButton", [](const NodeState& s) {
        return s.active && s.interactable.value_or(false);
    })) << client.log_text();
    ASSERT_TRUE(client.click("participationButton"));
    // This await has to yield the second event of this name. Were it the earlier one, the next
    // check would find SitOut.
    const auto back = partner.await(event::Change_ParticipationType);
    ASSERT_TRUE(back) << client.log_text();
    EXPECT_EQ(json_text(*back, "ParticipationType"), "Participation");
    EXPECT_TRUE(client.wait_for_node("player/sitOutLabel", [](const NodeState& s) { return !s.active; }));
    EXPECT_TRUE(client.wait_until([&] {
        // The expected stack is the Money the partner was sent, not the buy-in, so the check still
        // holds if a hand has changed the chips. The default of -1 keeps a missing field from
        // passing as an empty stack.
        return client.data().value("User_InGameChips", -1LL) == json_long(*back, "Money");
    })) << "the stack the server holds: "
        << back->dump();
    ASSERT_EQ(client.stop(), 0);
}

// Unlike sitting out, watching gives up the seat: the whole local player node disappears, and the
// client's seat number changes to the table size until it takes part again.
TEST_F(TableSeatActionsE2e, WatchingFreesTheSeatAndTakingPartAgainSitsDownWithTheStack) {
    e2e::TablePlayer partner(chat_partner);
    ASSERT_FALSE(partner.enter(server->web_port, server->realtime_port));
    ASSERT_FALSE(partner.join(chat_table, 100'000));
    HeadlessClient client(directory / "client", *server);
    ASSERT_TRUE(sign_in(client, player_a));
    ASSERT_TRUE(join_listed_room(client, partner.room_id()));
    ASSERT_TRUE(client.wait_for_scene("V_Player_Match_6")) << client.log_text();
    const int own = client.data().value("Room_Index", -1);
    ASSERT_GE(own, 0);
    ASSERT_LT(own, chat_table_size);
    // Read while still seated, as the reference for both later checks: the Money in the relayed
    // event and the client's own chips after it sits down again.
    const long long stack = client.data().value("User_InGameChips", -1LL);

    ASSERT_TRUE(client.click("menuButton"));
    ASSERT_TRUE(client.wait_for_node("watchingModeButton", [](const NodeState& s) {
        return s.active && s.interactable.value_or(false);
    })) << client.log_text();
    ASSERT_TRUE(client.click("watchingModeButton"));
    const auto stood_up = partner.await(event::Change_ParticipationType);
    ASSERT_TRUE(stood_up) << client.log_text();
    EXPECT_EQ(json_text(*stood_up, "ParticipationType"), "Watching");
    // The seat given up is read from PrevIndex here, whereas the sit-out event carries the
    // client's seat in Index.
    EXPECT_EQ(e2e::seat_number(*stood_up, "PrevIndex"), own);
    EXPECT_TRUE(client.wait_for_node("player", [](const NodeState& s) { return !s.active; }))
        << "the local seat is freed";
    EXPECT_TRUE(client.wait_until([&] { return client.data().value("Room_Index", -1) == chat_table_size; }));

    ASSERT_TRUE(client.wait_for_node("participationButton", [](const NodeState& s) {
        return s.active && s.interactable.value_or(false);
    })) << client.log_text();
    ASSERT_TRUE(client.click("participationButton"));
    const auto sat_down = partner.await(event::Change_ParticipationType);
    ASSERT_TRUE(sat_down) << client.log_text();
    EXPECT_EQ(json_text(*sat_down, "ParticipationType"), "Participation");
    EXPECT_EQ(json_long(*sat_down, "Money"), stack) << "the stack it stood up with";
    EXPECT_TRUE(client.wait_for_node("player", [](const NodeState& s) { return s.active; }));
    // The seat is taken from the relayed event, since the client need not get its former one back.
    // Both fields come from one reading of the data, so they must be right at the same moment.
    EXPECT_TRUE(client.wait_until([&] {
        const Json data = client.data();
        return data.value("Room_Index", -1) == e2e::seat_number(*sat_down, "Index") &&
               data.value("User_InGameChips", -1LL) == stack;
    })) << client.data().dump();
    ASSERT_EQ(client.stop(), 0);
}

} // namespace
} // namespace holdem::test_support
