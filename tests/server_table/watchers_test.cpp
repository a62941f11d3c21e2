// Watchers behind the real dispatcher, registry and table: a "ChangeRoom" to a full room, what a
// watcher hears and may send, and how it leaves.

#include "tests/server_table/table_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace holdem::server::table {
namespace {

using namespace testing;

// Kept as text because it is used as a key of UserState and as the Index of a Room Exit.
const std::string watcher_index = "6"; // a six-seat table's size

// The search runs over the dumped text, so a card is found at any depth and under any key. The
// added quotes make it match whole strings only: "AB" is not found inside "ABC". An empty set
// gives false, so a caller must know that it has cards to look for.
bool holds_a_card_of(const Json& payload, const std::set<std::string>& cards) {
    const std::string dumped = payload.dump();
    return std::any_of(cards.begin(), cards.end(), [&](const std::string& card) {
        return dumped.find('"' + card + '"') != std::string::npos;
    });
}

// SetUp leaves a full six-seat room and a watcher that got there by asking for a seat. Tests that
// need a running hand take a ScriptedTable from table_of_seated and pass it to start_hand, which
// stops at the first turn. After that, hole_cards and to_act read the state of the hand back from
// the outbox, so they work only on what was really sent.
class Watchers : public ::testing::Test {
protected:
    // Six players fill one room; a seventh, seated nowhere, asks for that room.
    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            seated.push_back(server.join("P" + std::to_string(i), account_money, table_buy_in));
        room = seated.front().room;
        // If a player landed in another room, this one would not be full and the watcher would be
        // seated instead. The failed assert stops the test before its body runs.
        for (const Player& p : seated)
            ASSERT_EQ(p.room, room);
        // enter gives the player a connection and an account but no seat, so change_room is its
        // first contact with a table.
        watcher = server.enter("Watcher", account_money);
        server.change_room(watcher, room, table_buy_in);
    }

    // The table keeps pointers into `seated`, so that vector must not grow while the table is in
    // use.
    ScriptedTable table_of_seated() {
        ScriptedTable table{server, {}};
        for (Player& p : seated)
            table.players.push_back(&p);
        return table;
    }
    // The seated players ask for the table and answer until the first turn; no clock runs.
    void start_hand(ScriptedTable& table) {
        // Turns stay unplayed so that the hand is still open when the test acts, with its cards
        // dealt and its first bet awaited.
        table.play_turns = false;
        for (Player* p : table.players)
            server.table(*p, "PlayerList");
        table.pump();
        // A failed assert here leaves only start_hand; the calling test goes on.
        ASSERT_TRUE(last_event(server, "GameStart")) << "the hand starts without the watcher";
    }
    // Every seated player's hole cards, from the deal's answers.
    std::set<std::string> hole_cards() const {
        // This reads the whole outbox from the start, so it gathers the cards of every hand dealt
        // so far. After one hand with six players that is 6 x 2 = 12 cards.
        std::set<std::string> cards;
        for (const Player& p : seated)
            for (const auto& item : server.sent_to(p))
                if (item.event == "CardSetting" && item.payload.contains("LCard")) {
                    cards.insert(item.payload["LCard"].get<std::string>());
                    cards.insert(item.payload["RCard"].get<std::string>());
                }
        return cards;
    }
    // The latest Betting names the next seat to act. Before the first bet, or when its Index is
    // missing or negative, GameStart names it instead. A GameStart must therefore have been sent,
    // which start_hand checks. The result is null when no seated player has that seat.
    Player* to_act() {
        const Json* turn = last_event(server, "Betting");
        if (!turn || turn->value("Index", -1) < 0)
            turn = last_event(server, "GameStart");
        for (Player& p : seated)
            if (p.seat == turn->value("Index", -1))
                return &p;
        return nullptr;
    }
    void watcher_sends(const std::string& event, Json extra = Json::object()) {
        server.table(watcher, event, extra);
    }

    Server server{":memory:"};
    std::vector<Player> seated;
    std::string room;
    Player watcher;
};

TEST_F(Watchers, AChangeRoomToAFullRoomWatchesItWithNoSeatNoMoneyAndCountsForNothing) {
    // The whole answer is compared, so an extra or missing field fails too. Room_Index is the
    // table size, one past the last seat, and User_Chips is 0 although a buy-in was sent with the
    // request.
    EXPECT_EQ(watcher.joined, (Json{{"Room_ID", room},
                                    {"Room_Index", 6},
                                    {"User_Chips", 0},
                                    {"Rooms_FastSpeed", true},
                                    {"Rooms_IsAnte", false}}));
    EXPECT_EQ(server.money(watcher), account_money);
    EXPECT_FALSE(server.rooms.seat_of(watcher.id));
    ASSERT_TRUE(server.rooms.watching(watcher.id));
    EXPECT_EQ(server.rooms.watching(watcher.id)->room_id, room);
    // The room list, the user list and the rank counts must each still say six; a watcher counted
    // as a member would make one of them seven.
    EXPECT_EQ(server.rooms.room_list()[room]["CurrentMember"], 6);
    EXPECT_EQ(server.rooms.user_list(room)->size(), 6u);
    EXPECT_EQ(server.rooms.rank_counts(6)["Counts"][0], 6);
    EXPECT_EQ(server.rooms.room_ids().size(), 1u) << "no room opened for the seventh";

    // Asked again, the same answer; still no money.
    server.change_room(watcher, room, table_buy_in);
    EXPECT_EQ(watcher.seat, 6);
    EXPECT_EQ(server.money(watcher), account_money);
}

TEST_F(Watchers, AWatchersPlayerListShowsEverySeatAndASnapshotNamingItIdleWithNoHoleCards) {
    ScriptedTable table = table_of_seated();
    start_hand(table);
    // Taken after the hand has started, so the events the watcher heard during the deal are left
    // out.
    const std::size_t from = server.outbox.sent.size();
    watcher_sends("PlayerList");
    const auto answer = server.sent_to(watcher, from);
    // Six seats, one END and one RoomSetting make eight entries, and the indexes 6 and 7 below
    // rely on that order.
    ASSERT_EQ(answer.size(), 8u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(answer[i].event, "PlayerList");
        EXPECT_EQ(answer[i].payload["Index"], seated[i].seat);
        EXPECT_EQ(answer[i].payload["Member"], 6) << "the watcher is no member";
        EXPECT_EQ(answer[i].payload["State"], "Playing");
    }
    EXPECT_EQ(answer[6].payload, (Json{{"END", true}}));
    ASSERT_EQ(answer[7].event, "RoomSetting");
    const Json& snapshot = answer[7].payload;
    EXPECT_EQ(snapshot["UserState"][watcher_index], "Idle");
    for (const Player& p : seated)
        EXPECT_EQ(snapshot["UserState"][std::to_string(p.seat)], "Playing");
    EXPECT_EQ(snapshot["RoomState"], "PreFlop");
    EXPECT_EQ(snapshot["Timer_State"], true);
    EXPECT_EQ(snapshot["User_Chips"], 0);
    EXPECT_FALSE(snapshot.contains("LCard"));
    EXPECT_FALSE(snapshot.contains("RCard"));
    // The cards are taken from what the seated players were dealt, so a card would be caught here
    // under a key other than LCard or RCard as well.
    EXPECT_FALSE(holds_a_card_of(snapshot, hole_cards()));
}

TEST_F(Watchers, AWatcherHearsEveryTableEventButNoOnesCards) {
    ScriptedTable table = table_of_seated();
    start_hand(table);
    // A seated player sends this one, since a watcher's own EMOTICON is refused.
    server.table(seated[0], "EMOTICON", {{"EmoticonName", "Smile"}});
    // Everybody folds to the last player: no cards are ever shown.
    while (!last_event(server, "FoldEnd"))
        server.table(*to_act(), "Betting", {{"BettingType", "FOLD"}, {"BettingMoney", "0"}, {"Money", "0"}});

    const auto names = server.names_sent_to(watcher);
    // Broadcasts must reach the watcher, while CardSetting and RankView, checked next, must not,
    // as they tell a player about its own hand.
    for (const char* event : {"All Ready", "Set Blind", "GameStart", "Betting", "EMOTICON", "FoldEnd"})
        EXPECT_NE(std::find(names.begin(), names.end(), event), names.end()) << event;
    for (const char* event : {"CardSetting", "RankView"})
        EXPECT_EQ(std::find(names.begin(), names.end(), event), names.end()) << event;
    const auto cards = hole_cards();
    // Twelve different cards prove that the deal was really read. With an empty set the loop below
    // would pass whatever the watcher had been sent.
    ASSERT_EQ(cards.size(), 12u);
    for (const auto& item : server.sent_to(watcher))
        EXPECT_FALSE(holds_a_card_of(item.payload, cards)) << item.event << " " << item.payload.dump();
}

TEST_F(Watchers, AWatcherIsAnsweredOnlyWhatATableTellsAnyoneAtIt) {
    ScriptedTable table = table_of_seated();
    start_hand(table);
    // Kept as text to compare at the end: the same GameStart must still be the latest one, so no
    // request from the watcher set off a new hand.
    const auto hand_before = last_event(server, "GameStart")->dump();
    struct Case {
        const char* event;
        Json extra;
        std::vector<Json> answers; // to the watcher alone
    };
    // An empty answer list stands for silence. The rows run one after another on the same table,
    // so none may leave a trace that changes the next; the checks after the loop confirm that
    // money and watching are untouched.
    const std::vector<Case> cases = {
        {"RoomTableClear", {}, {{{"Result", true}, {"BuyIn", table_buy_in}, {"Blind", 2000}}}},
        {"IsChangeRoom",
         {{"Type", "6"}, {"Rank", "Free"}, {"MaxMember", "6"}},
         {{{"Result", false}, {"RoomKey", ""}, {"BuyInValue", 0}}}},
        {"IsTournamentEnd", {{"Type", "6"}, {"RoomRank", "Free"}}, {{{"IsEnd", false}}}},
        // Taking part: the buy-in offer, and a seat when one is free (none is here).
        {"RebuyCheck", {}, {{{"Money", account_money}, {"Enable", true}}}},
        {"Change_ParticipationType",
         {{"Participation", "Participation"}},
         {{{"Index", 6},
           {"ParticipationType", "Participation"},
           {"Name", "Watcher"},
           {"Money", 0},
           {"PrevIndex", 6}}}},
        // Anything that acts for a seat is refused as for a player not seated.
        {"Ready", {{"Participation", "Participation"}}, {}},
        {"Betting", {{"BettingType", "FOLD"}, {"BettingMoney", "0"}, {"Money", "0"}}, {}},
        {"CardSetting", {}, {}},
        {"BigBlindRequest", {{"Request", "T"}}, {}},
        {"EMOTICON", {{"EmoticonName", "Smile"}}, {}},
        {"SPEECH", {{"Speeching", "Good luck!"}}, {}},
        {"Move_Room",
         {{"CharacterID", "1"},
          {"Type", "6"},
          {"MaxMember", "6"},
          {"RoomRank", "Free"},
          {"Blind", "2000"},
          {"BuyIn", "100000"},
          {"Money", "100000"}},
         {}},
        // A seat's number is not the watcher's.
        {"PlayerList", {{"Index", "0"}}, {{{"END", true}}}},
        {"PlayerList", {{"RoomID", "Free6.999"}}, {{{"END", true}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.extra.dump());
        const std::size_t from = server.outbox.sent.size();
        watcher_sends(c.event, c.extra);
        std::vector<Json> answers;
        for (const auto& item : server.sent_to(watcher, from)) {
            // An answer comes back under the name of its request, so a stray table event sent to
            // the watcher would fail here.
            EXPECT_EQ(item.event, c.event);
            answers.push_back(item.payload);
        }
        EXPECT_EQ(answers, c.answers);
        // The length of the whole outbox is checked as well, because a refused action might
        // otherwise reach the seated players without the watcher seeing it.
        EXPECT_EQ(server.outbox.sent.size(), from + c.answers.size()) << "nobody else hears of it";
    }
    EXPECT_EQ(last_event(server, "GameStart")->dump(), hand_before);
    EXPECT_EQ(server.money(watcher), account_money);
    EXPECT_TRUE(server.rooms.watching(watcher.id));
}

TEST_F(Watchers, RoomExitEndsWatching) {
    server.send(watcher, "Room Exit",
                {{"RoomID", room}, {"AccountID", std::to_string(watcher.id)}, {"Index", watcher_index}});
    EXPECT_FALSE(server.rooms.watching(watcher.id));
    const std::size_t from = server.outbox.sent.size();
    // A watcher normally hears this event, as the test of table events shows, so silence after the
    // exit means it was really dropped from the room.
    server.table(seated[0], "EMOTICON", {{"EmoticonName", "Smile"}});
    EXPECT_TRUE(server.sent_to(watcher, from).empty());
    EXPECT_EQ(server.money(watcher), account_money);
}

TEST_F(Watchers, AWatcherWhoComesBackWithinTheGraceIsShownTheRoomFirstAndIsForgottenAfterIt) {
    server.dispatcher.on_disconnected(watcher.connection);
    // The two waits mark the edge of the grace: after 29 seconds the watcher is still kept, and
    // after 30 it is gone. Moving the clock is not enough by itself; rooms.advance() is what acts
    // on the time that has passed.
    server.clock.advance(29s);
    server.rooms.advance();
    ASSERT_TRUE(server.rooms.watching(watcher.id));

    // The old connection is closed, so the return runs over a new number, which must be announced
    // to the dispatcher before anything is sent on it. Account, name and token stay the same.
    watcher.connection = server.next_connection++;
    server.dispatcher.on_connected(watcher.connection);
    const std::size_t from = server.outbox.sent.size();
    server.send(
        watcher, "Re_Connect",
        {{"AccountID", std::to_string(watcher.id)}, {"Name", watcher.name}, {"Token", watcher.token}});
    const auto names = server.names_sent_to(watcher, from);
    // Six entries for the seats, then the PlayerList that carries END, the snapshot, and
    // Re_Connect last. The snapshot is therefore at index 7, which the check below uses.
    std::vector<std::string> expected(6, "PlayerList");
    expected.insert(expected.end(), {"PlayerList", "RoomSetting", "Re_Connect"});
    EXPECT_EQ(names, expected);
    EXPECT_EQ(server.sent_to(watcher, from)[7].payload["UserState"][watcher_index], "Idle");

    server.dispatcher.on_disconnected(watcher.connection);
    server.clock.advance(30s);
    server.rooms.advance();
    EXPECT_FALSE(server.rooms.watching(watcher.id));
    // The watcher never counted as a member, so forgetting it leaves the count at six.
    EXPECT_EQ(server.rooms.room_list()[room]["CurrentMember"], 6);
}

TEST_F(Watchers, AnOperatorCloseSendsTheWatcherToTheLobby) {
    EXPECT_TRUE(server.rooms.close_room(room));
    // GoLobby has to be the last thing the watcher hears; a later table event would mean it was
    // still being told about the room.
    EXPECT_EQ(server.names_sent_to(watcher).back(), "GoLobby");
    EXPECT_FALSE(server.rooms.watching(watcher.id));
    EXPECT_EQ(server.money(watcher), account_money);
}

TEST_F(Watchers, ARoomItsLastPlayerLeftGoesAndSendsTheWatcherToTheLobby) {
    for (const Player& p : seated)
        server.send(
            p, "Room Exit",
            {{"RoomID", room}, {"AccountID", std::to_string(p.id)}, {"Index", std::to_string(p.seat)}});
    // The exits alone do not remove the empty room. That happens in rooms.advance(), and until
    // then the watcher stays registered.
    EXPECT_TRUE(server.rooms.watching(watcher.id)) << "until the room goes";
    server.rooms.advance();
    EXPECT_FALSE(server.rooms.room_exists(room));
    EXPECT_EQ(server.names_sent_to(watcher).back(), "GoLobby");
    EXPECT_FALSE(server.rooms.watching(watcher.id));
}

TEST_F(Watchers, AWatcherTakesAFreedSeatWithTheNextChangeRoom) {
    // Any seat would do. As the others stay, this is the only free one, so the watcher must end up
    // with exactly this number.
    const Player& leaver = seated[3];
    server.send(
        leaver, "Room Exit",
        {{"RoomID", room}, {"AccountID", std::to_string(leaver.id)}, {"Index", std::to_string(leaver.seat)}});
    // The same request that led to watching in SetUp now finds a seat, so this time the buy-in is
    // charged and the watching ends.
    server.change_room(watcher, room, table_buy_in);
    EXPECT_EQ(watcher.room, room);
    EXPECT_EQ(watcher.seat, leaver.seat);
    EXPECT_EQ(watcher.joined["User_Chips"], table_buy_in);
    EXPECT_EQ(server.money(watcher), account_money - table_buy_in);
    EXPECT_FALSE(server.rooms.watching(watcher.id));
    ASSERT_TRUE(server.rooms.seat_of(watcher.id));
}

TEST_F(Watchers, WatchingElsewhereStandsThePlayerUpFirst) {
    Player elsewhere = server.enter("Elsewhere", account_money);
    // A nine-seat table keeps this player out of the six-seat room, and the 300'000 it brings
    // makes a returned stack easy to tell from a plain buy-in.
    server.send(elsewhere, "Join OR Creat",
                {{"AccountID", std::to_string(elsewhere.id)},
                 {"CharacterID", "1"},
                 {"Type", "9"},
                 {"MaxMember", "9"},
                 {"RoomRank", "Free"},
                 {"Blind", "2000"},
                 {"BuyIn", "100000"},
                 {"Name", elsewhere.name},
                 {"Money", "300000"},
                 {"Fast", "False"},
                 {"IsAnte", "False"}});
    ASSERT_TRUE(server.rooms.seat_of(elsewhere.id));
    EXPECT_EQ(server.money(elsewhere), account_money - 300'000);
    server.change_room(elsewhere, room, table_buy_in);
    EXPECT_EQ(elsewhere.seat, 6);
    EXPECT_FALSE(server.rooms.seat_of(elsewhere.id));
    // Had the old seat been kept, or its stack lost, the account would still be 300'000 short.
    EXPECT_EQ(server.money(elsewhere), account_money) << "the stack came back";
}

TEST_F(Watchers, StandingUpToWatchKeepsThePlayerAtTheTable) {
    Player& stander = seated[2];
    server.table(stander, "Change_ParticipationType", {{"Participation", "Watching"}});
    const Json* change = last_event(server, "Change_ParticipationType");
    ASSERT_TRUE(change);
    EXPECT_EQ((*change)["Index"], 6);
    // stander.seat still holds the old seat, because nothing has changed the test's copy yet. It
    // is set to 6 only after this check.
    EXPECT_EQ((*change)["PrevIndex"], stander.seat);
    EXPECT_EQ(server.money(stander), account_money) << "the stack went back";
    ASSERT_TRUE(server.rooms.watching(stander.id));
    EXPECT_FALSE(server.rooms.seat_of(stander.id));
    EXPECT_EQ(server.rooms.room_list()[room]["CurrentMember"], 5);

    stander.seat = 6;
    const std::size_t from = server.outbox.sent.size();
    server.table(stander, "PlayerList");
    const auto names = server.names_sent_to(stander, from);
    // One seat fewer than before: five players, then the END entry and the snapshot, with the
    // stander itself not listed.
    std::vector<std::string> expected(5, "PlayerList");
    expected.insert(expected.end(), {"PlayerList", "RoomSetting"});
    EXPECT_EQ(names, expected);
}

// The shared fixture opens its room without a PIN, so this test builds its own server and lets the
// owner create a protected one.
TEST(WatchersOfAProtectedRoom, NeedItsPin) {
    Server server(":memory:");
    Player owner = server.enter("Owner", account_money);
    server.send(owner, "Join OR Creat",
                {{"AccountID", std::to_string(owner.id)},
                 {"CharacterID", "1"},
                 {"Type", "6"},
                 {"MaxMember", "6"},
                 {"RoomRank", "Free"},
                 {"Blind", "2000"},
                 {"BuyIn", "100000"},
                 {"Name", owner.name},
                 {"Money", "100000"},
                 {"Fast", "False"},
                 {"IsAnte", "False"},
                 {"Password", "2468"}});
    const std::string room = server.rooms.seat_of(owner.id)->room_id;
    // The owner and five guests take all six seats. Were one free, the right PIN would seat the
    // last player instead of letting it watch.
    for (int i = 1; i < 6; ++i) {
        Player guest = server.enter("Guest" + std::to_string(i), account_money);
        server.change_room(guest, room, table_buy_in, "2468");
        ASSERT_EQ(guest.room, room);
    }
    Player watcher = server.enter("Watcher", account_money);
    // A missing PIN is refused just like a wrong one, with the reason put in place of the room's
    // ID and no watching begun.
    server.change_room(watcher, room, table_buy_in);
    EXPECT_EQ(watcher.joined, (Json{{"Room_ID", "Wrong_Password"}}));
    server.change_room(watcher, room, table_buy_in, "1357");
    EXPECT_EQ(watcher.joined, (Json{{"Room_ID", "Wrong_Password"}}));
    EXPECT_FALSE(server.rooms.watching(watcher.id));
    server.change_room(watcher, room, table_buy_in, "2468");
    EXPECT_EQ(watcher.joined["Room_Index"], 6);
    EXPECT_TRUE(server.rooms.watching(watcher.id));
}

} // namespace
} // namespace holdem::server::table
