// The lobby against a real server, by clicks on the nodes a player sees: the room list of the
// server's standing rooms, its filter and sort, the join by a listed room with a buy-in, and a
// PIN room that one player creates and another enters.
#include "tests/support/harness/headless_client.h"
#include "tests/support/scripted/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace holdem::test_support {
namespace {

namespace fs = std::filesystem;

// Drives headless clients through the lobby by clicks on named nodes, against a server that each
// test starts in an emptied folder. A test passes sign_in and then open_holdem_panel, which
// returns once a room slot exists; listed then turns the slots into values that rank_of, by_rank
// and place_of judge or search. The list changes some time after a click, so filter, sort and new
// rooms are polled for, with a new read on each try. Every way to a seat ends with ConfirmBuyIn
// and a match scene, after which the client's data is compared with what the lobby showed or the
// test chose.
struct Player {
    const char* email;
    const char* password;
    const char* name;
};

// The accounts must exist in the seed file; the name is also what another player reads in the
// room's user list.
constexpr Player player_a{"demo1@holdem.local", "demo-one-table", "DemoOne"};
constexpr Player player_b{"demo2@holdem.local", "demo-two-table", "DemoTwo"};
// Ends in a slash because slot names are appended directly.
constexpr std::string_view slots_path = "Canvas/HoldemPanel/RoomListPanel/holdemRoomList/Content/";

struct LobbyE2e : ::testing::Test {
    fs::path directory = fs::temp_directory_path() / ("holdem_e2e_lobby_" + std::to_string(getpid()));
    std::unique_ptr<ServerProcess> server;

    void SetUp() override {
        // The tests of one process share this path, so each starts by emptying it.
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        server = std::make_unique<ServerProcess>(directory / "server", HOLDEM_SEED_FILE);
        ASSERT_TRUE(server->listening()) << server->log_text();
    }
    void TearDown() override {
        // Runs even when the assertion in SetUp failed; the server goes first because its files
        // are in the folder.
        server.reset();
        fs::remove_all(directory);
    }
};

::testing::AssertionResult sign_in(HeadlessClient& client, const Player& player) {
    // Nothing is typed before the version answer is in; a missing key counts as not yet.
    if (!client.wait_until([&] { return client.data().value("Version_Check", false); }))
        return ::testing::AssertionFailure() << player.name << ": no version answer\n" << client.log_text();
    // The || chain stops at the first refused input, so the button is not clicked after a field
    // failed.
    if (!client.type("InputID", player.email) || !client.type("InputPassword", player.password) ||
        !client.click("LoginButton"))
        return ::testing::AssertionFailure() << player.name << ": the login screen took no input";
    // The scene alone is not enough: a test that clicked on before Node_Connection is set would
    // race the connection.
    if (!client.wait_for_scene("V_Lobby") ||
        !client.wait_until([&] { return client.data().value("Node_Connection", false); }))
        return ::testing::AssertionFailure()
               << player.name << ": not in the lobby, in " << client.scene() << "\n"
               << client.log_text();
    return ::testing::AssertionSuccess();
}

// One listed room as its slot shows it.
struct ListedRoom {
    std::string id;
    bool nine = false;
    bool locked = false;
};

// Reads slots from 0 up to the first that does not exist. Each slot takes several separate
// queries, so the list can change during a read; callers that expect a change therefore repeat the
// whole read.
std::vector<ListedRoom> listed(HeadlessClient& client) {
    std::vector<ListedRoom> rooms;
    for (int i = 0;; ++i) {
        const std::string slot = std::string(slots_path) + "RoomSlot_" + std::to_string(i) + "/";
        const NodeState id = client.state(slot + "RoomID");
        // Tests existence, not activity, so a hidden slot is still listed; a gap in the numbering
        // would end the list early.
        if (!id.exists)
            break;
        constexpr std::string_view prefix = "Room ID :";
        // A slot without a label still gives an entry, with an empty id, which rank_of turns into
        // -1.
        std::string text = id.label.value_or("");
        // "Room ID :Junior9.3" becomes "Junior9.3"; text without the prefix stays as it is.
        if (text.starts_with(prefix))
            text.erase(0, prefix.size());
        rooms.push_back(
            {text, client.state(slot + "NinePlayers").active, client.state(slot + "Lock").active});
    }
    return rooms;
}

// The rank's place in the rank table, from a room id such as "Junior9.3"; the rank table's buy-ins
// rise with it.
int rank_of(const std::string& room_id) {
    // The order is the result: the index of a name is its rank, so moving an entry changes what
    // by_rank accepts.
    constexpr std::array ranks{"Free", "Beginner", "Junior", "Amature", "Expert", "Master", "Champion"};
    // A digit must follow the name: "Junior9.3" has '9' at position 6 and gives 2, while plain
    // "Junior" fails the size check, which also guards the index. The cast is needed because
    // isdigit is undefined for negative char values.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (room_id.starts_with(ranks[i]) && room_id.size() > std::string_view(ranks[i]).size() &&
            std::isdigit(static_cast<unsigned char>(room_id[std::string_view(ranks[i]).size()])))
            return static_cast<int>(i);
    return -1;
}

// Rooms of equal rank may stand in any order: ranks 0, 2, 2 pass as ascending and 0, 2, 1 do not.
// An empty list passes too, so callers check separately that there are rooms.
bool by_rank(const std::vector<ListedRoom>& rooms, bool ascending) {
    return std::is_sorted(rooms.begin(), rooms.end(), [&](const ListedRoom& x, const ListedRoom& y) {
        return ascending ? rank_of(x.id) < rank_of(y.id) : rank_of(x.id) > rank_of(y.id);
    });
}

::testing::AssertionResult open_holdem_panel(HeadlessClient& client) {
    if (!client.click("HoldemButton"))
        return ::testing::AssertionFailure() << "the hold'em button took no click";
    if (!client.wait_for_node("Canvas/HoldemPanel", [](const NodeState& s) { return s.active; }))
        return ::testing::AssertionFailure() << "no hold'em panel\n" << client.log_text();
    // The panel can be active before its rooms have arrived, so the first slot is awaited
    // separately.
    if (!client.wait_until([&] { return !listed(client).empty(); }))
        return ::testing::AssertionFailure() << "no rooms listed\n" << client.log_text();
    return ::testing::AssertionSuccess();
}

// The slot that lists the room, by place; -1 when none does.
int place_of(const std::vector<ListedRoom>& rooms, const std::string& id) {
    const auto found =
        std::find_if(rooms.begin(), rooms.end(), [&](const ListedRoom& r) { return r.id == id; });
    // listed adds rooms in slot order, so the offset is also the slot's number, ready for
    // slot_name.
    return found == rooms.end() ? -1 : static_cast<int>(found - rooms.begin());
}

// No trailing slash here: the path names the slot node itself, which is what gets clicked.
std::string slot_name(int place) {
    return std::string(slots_path) + "RoomSlot_" + std::to_string(place);
}

TEST_F(LobbyE2e, AListedNineSeatRoomByClicksSeatsWithTheBuyIn) {
    HeadlessClient a(directory / "a", *server);
    ASSERT_TRUE(sign_in(a, player_a));
    // The server's money.
    ASSERT_TRUE(a.wait_for_node("User_Money", [](const NodeState& s) { return s.label == "50,000,000"; }));

    // Every standing room of both sizes, lowest buy-in first.
    ASSERT_TRUE(open_holdem_panel(a));
    auto rooms = listed(a);
    EXPECT_TRUE(std::any_of(rooms.begin(), rooms.end(), [](const ListedRoom& r) { return r.nine; }));
    EXPECT_TRUE(std::any_of(rooms.begin(), rooms.end(), [](const ListedRoom& r) { return !r.nine; }));
    EXPECT_TRUE(by_rank(rooms, true));
    // Needed beside the order check: ids that rank_of does not know all give -1 and would pass as
    // sorted.
    for (const ListedRoom& room : rooms)
        EXPECT_NE(rank_of(room.id), -1) << room.id;

    // Nine seats only.
    ASSERT_TRUE(a.click("RoomMemberFilterButton_2"));
    // all_of is true for an empty list, so a list caught while it is being refilled must not count
    // as filtered.
    ASSERT_TRUE(a.wait_until([&] {
        rooms = listed(a);
        return !rooms.empty() &&
               std::all_of(rooms.begin(), rooms.end(), [](const ListedRoom& r) { return r.nine; });
    })) << a.log_text();

    // Highest buy-in first.
    ASSERT_TRUE(a.click("SortButton"));
    EXPECT_EQ(a.state("sortByButInButtonText").label, "바이인▼");
    // The front must outrank the back because by_rank also accepts equal ranks: 1, 1 passes as
    // descending although nothing was reordered. The previous ascending list fails this check, so
    // the wait ends on the new order.
    ASSERT_TRUE(a.wait_until([&] {
        rooms = listed(a);
        return rooms.size() > 1 && by_rank(rooms, false) &&
               rank_of(rooms.front().id) > rank_of(rooms.back().id);
    })) << a.log_text();
    // Taken from the very read that passed the wait, and compared with Room_ID once seated.
    const std::string chosen = rooms.front().id;

    // Picked twice: the room's players.
    ASSERT_TRUE(a.click(slot_name(0)));
    ASSERT_TRUE(a.click(slot_name(0)));
    ASSERT_TRUE(a.wait_for_node("Canvas/enterPanel/RoomInfoPanel", [](const NodeState& s) {
        return s.active;
    })) << a.log_text();
    EXPECT_FALSE(a.state("UserSlot_0").active) << "a standing room nobody sits at";

    // The most the room takes: four buy-ins, above the minimum.
    ASSERT_TRUE(a.click("RoomInfoBuyIn"));
    ASSERT_TRUE(a.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; }));
    ASSERT_TRUE(a.click("BuyInMax"));
    // If both labels were missing, both strings would be empty and the check that they differ
    // would fail.
    const std::string minimum = a.state("MinValue").label.value_or("");
    const std::string maximum = a.state("MaxValue").label.value_or("");
    EXPECT_EQ(a.state("BuyInValue").label, maximum);
    EXPECT_NE(maximum, minimum);
    ASSERT_TRUE(a.click("ConfirmBuyIn"));

    ASSERT_TRUE(a.wait_for_scene("V_Player_Match_9")) << a.log_text();
    const Json data = a.data();
    EXPECT_EQ(data.value("Room_ID", ""), chosen);
    // The default of -1 makes a missing seat index fail.
    EXPECT_GE(data.value("Room_Index", -1), 0);
    // Commas go in from the right: 20000000 has 8 digits, so they land at 5 and then 2, giving
    // "20,000,000". The position is signed so that it can drop below zero, and stopping at 0
    // avoids a leading comma on a three-digit amount.
    std::string chips = std::to_string(data.value("User_InGameChips", 0LL));
    // As the buy-in label writes it: "20,000,000".
    for (int at = static_cast<int>(chips.size()) - 3; at > 0; at -= 3)
        chips.insert(static_cast<std::size_t>(at), ",");
    EXPECT_EQ(chips, maximum);
    EXPECT_NE(server->admin("rooms").find(chosen), std::string::npos);
}

TEST_F(LobbyE2e, APinRoomTakesOnlyItsPin) {
    HeadlessClient a(directory / "a", *server);
    // Recorded because the end of the test searches everything the server sent to B.
    HeadlessClient b(directory / "b", *server, Recorded::Yes);
    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(sign_in(b, player_b));

    // A creates a protected nine-seat room and sits in it.
    ASSERT_TRUE(open_holdem_panel(a));
    ASSERT_TRUE(a.click("CreateSecretRoomButton"));
    ASSERT_TRUE(a.click("SecretBuyIn_2"));
    // The nine-seat match scene below confirms the size this option stands for.
    ASSERT_TRUE(a.click("SecretMaxMember_1"));
    ASSERT_TRUE(a.type("SecretPin", "4321"));
    ASSERT_TRUE(a.click("SecretConfirm"));
    ASSERT_TRUE(a.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; }));
    ASSERT_TRUE(a.click("ConfirmBuyIn"));
    ASSERT_TRUE(a.wait_for_scene("V_Player_Match_9")) << a.log_text();
    const std::string room_id = a.data().value("Room_ID", "");
    // An empty id could match a slot without a label in place_of.
    ASSERT_FALSE(room_id.empty());

    // B sees it locked.
    ASSERT_TRUE(open_holdem_panel(b));
    std::vector<ListedRoom> rooms;
    // B's list may have been read before the room reached it, so it is reread until the room
    // appears.
    ASSERT_TRUE(b.wait_until([&] {
        rooms = listed(b);
        return place_of(rooms, room_id) >= 0;
    })) << b.log_text();
    // rooms still holds the read that ended the wait, so the place is not -1 and the casts below
    // are valid indexes.
    const int place = place_of(rooms, room_id);
    EXPECT_TRUE(rooms[static_cast<std::size_t>(place)].locked);
    EXPECT_TRUE(rooms[static_cast<std::size_t>(place)].nine);

    // A wrong PIN: the prompt stays with the message, and no players.
    ASSERT_TRUE(b.click(slot_name(place)));
    ASSERT_TRUE(b.click(slot_name(place)));
    ASSERT_TRUE(b.wait_for_node("enterPinPanel", [](const NodeState& s) { return s.active; }));
    ASSERT_TRUE(b.type("EnterPin", "1111"));
    ASSERT_TRUE(b.click("EnterPinConfirm"));
    // The text is checked together with activity, so a popup with another message does not end the
    // wait.
    ASSERT_TRUE(b.wait_for_node("PopupText", [](const NodeState& s) {
        return s.active && s.label == "비밀번호가 틀렸습니다.";
    })) << b.log_text();
    EXPECT_TRUE(b.state("enterPinPanel").active);
    EXPECT_FALSE(b.state("enterPanel").active);

    // The right one: A among the players, and B seated in A's room.
    ASSERT_TRUE(b.click("PopupOk"));
    ASSERT_TRUE(b.type("EnterPin", "4321"));
    ASSERT_TRUE(b.click("EnterPinConfirm"));
    ASSERT_TRUE(b.wait_for_node("Canvas/enterPanel/RoomInfoPanel", [](const NodeState& s) {
        return s.active;
    })) << b.log_text();
    EXPECT_FALSE(b.state("enterPinPanel").active);
    // A is the only player in the room, so the first slot must be A's.
    EXPECT_EQ(b.state("Canvas/enterPanel/RoomInfoPanel/UserList/UserSlot_0/Name").label,
              std::string(player_a.name));
    ASSERT_TRUE(b.click("RoomInfoBuyIn"));
    ASSERT_TRUE(b.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; }));
    ASSERT_TRUE(b.click("ConfirmBuyIn"));
    ASSERT_TRUE(b.wait_for_scene("V_Player_Match_9")) << b.log_text();
    EXPECT_EQ(b.data().value("Room_ID", ""), room_id);
    // With -1 as both defaults, two missing indexes would compare equal and fail.
    EXPECT_NE(b.data().value("Room_Index", -1), a.data().value("Room_Index", -1));

    // What B was sent listed the room, and never its PIN.
    ASSERT_EQ(b.stop(), 0) << b.log_text();
    std::string error;
    const auto recording = load_recording(b.recording_file(), error);
    ASSERT_TRUE(recording) << error;
    // Counts the lists searched; with none, the loop would pass without having checked anything.
    int lists = 0;
    for (const RecordedStep& step : recording->steps) {
        if (step.kind != StepKind::ServerSends || step.name != "RoomsInfo")
            continue;
        ++lists;
        // Dumps the whole payload, so the PIN is found under whatever key it might appear.
        EXPECT_EQ(step.payload.dump().find("4321"), std::string::npos);
    }
    EXPECT_GT(lists, 0);
}

TEST_F(LobbyE2e, ADoublePickInTheBuyInListSeatsAtASixSeatTable) {
    HeadlessClient a(directory / "a", *server);
    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(open_holdem_panel(a));
    ASSERT_TRUE(a.click("ListModeButton"));
    ASSERT_TRUE(a.wait_for_node("BuyInListPanel", [](const NodeState& s) { return s.active; }));
    // The same entry is clicked twice, since a double pick is what opens the buy-in panel here.
    ASSERT_TRUE(a.click("Beginner"));
    ASSERT_TRUE(a.click("Beginner"));
    ASSERT_TRUE(a.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; })) << a.log_text();
    // The amount is confirmed untouched, so this minimum is also the 500'000 chips expected at the
    // table.
    EXPECT_EQ(a.state("MinValue").label, "500,000");
    ASSERT_TRUE(a.click("ConfirmBuyIn"));
    ASSERT_TRUE(a.wait_for_scene("V_Player_Match_6")) << a.log_text();
    const Json data = a.data();
    // The prefix joins rank and table size, in line with the six-seat scene just reached; the rest
    // of the id is left open.
    EXPECT_TRUE(data.value("Room_ID", "").starts_with("Beginner6")) << data.dump();
    EXPECT_EQ(data.value("User_InGameChips", 0LL), 500'000);
}

} // namespace
} // namespace holdem::test_support
