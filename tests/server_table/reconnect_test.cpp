// A socket that goes and comes back, behind the real dispatcher, registry and table on the manual
// clock: the operator's socket-only close, a turn that runs on while the player is away, and the
// lobby for a "Re_Connect" whose seat is gone.

#include "tests/server_table/table_server.h"

#include <gtest/gtest.h>

namespace holdem::server::table {
namespace {

using namespace testing;

// Two players at one table of an in-memory server, with come_back() to give one a new socket and
// pass() to let time go by. Tests keep references into `players`; these hold because the vector is
// not changed after SetUp().
class Reconnect : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i)
            players.push_back(server.join("P" + std::to_string(i), account_money, table_buy_in));
    }
    // A new socket for the player, announced again with its token; what the socket was sent.
    std::vector<std::string> come_back(Player& p, const std::string& announcement = "Re_Connect") {
        // Only the connection number changes; the account ID, name and token sent below are those
        // of the old socket.
        p.connection = server.next_connection++;
        server.dispatcher.on_connected(p.connection);
        // Counted after on_connected(), so the result holds only what the announcement brought.
        const std::size_t from = server.outbox.sent.size();
        server.send(p, announcement,
                    {{"AccountID", std::to_string(p.id)}, {"Name", p.name}, {"Token", p.token}});
        return server.names_sent_to(p, from);
    }
    // Moving the clock alone triggers nothing; rooms.advance() makes the rooms act on the new
    // time. One call is one jump, so a deadline inside it is noticed only at its end.
    void pass(std::chrono::milliseconds time) {
        server.clock.advance(time);
        server.rooms.advance();
    }
    // The first turn of a hand is named by "GameStart", later ones by the latest "Betting" unless
    // its Index is negative. Call it only once a hand has started, since one of the two events
    // must exist. Null means that no player holds the named seat.
    Player* to_act() {
        const Json* turn = last_event(server, "Betting");
        if (!turn || turn->value("Index", -1) < 0)
            turn = last_event(server, "GameStart");
        for (Player& p : players)
            if (p.seat == turn->value("Index", -1))
                return &p;
        return nullptr;
    }
    void start_hand() {
        ScriptedTable table{server, {}};
        for (Player& p : players)
            table.players.push_back(&p);
        // With play_turns off, pump() answers the handshakes but leaves the first turn open for
        // the test.
        table.play_turns = false;
        for (Player& p : players)
            server.table(p, "PlayerList");
        table.pump();
        ASSERT_TRUE(last_event(server, "GameStart"));
    }

    Server server{":memory:"};
    std::vector<Player> players;
};

TEST_F(Reconnect, TheOperatorsSocketCloseKeepsSessionTokenAndSeat) {
    Player& p = players[0];
    EXPECT_FALSE(server.dispatcher.close_socket(999)) << "no such socket";
    const std::size_t from = server.outbox.sent.size();
    ASSERT_TRUE(server.dispatcher.close_socket(p.id));
    EXPECT_TRUE(server.sent_to(p, from).empty()) << "without a word: no GoLogin";
    EXPECT_FALSE(server.dispatcher.bound_account(p.connection));
    EXPECT_TRUE(server.rooms.seat_of(p.id));
    EXPECT_TRUE(server.accounts.account_for_token(p.token)) << "the session stays";

    // A packet still arriving on the old socket acts for nobody.
    server.table(p, "Ready", {{"Participation", "Participation"}});
    EXPECT_TRUE(server.sent_to(p, from).empty());

    // One second short of the 30 s after which a seat is given up.
    pass(29s);
    // The table's resynchronisation comes first, the answer to "Re_Connect" last.
    const auto names = come_back(p);
    EXPECT_EQ(names, (std::vector<std::string>{"PlayerList", "PlayerList", "PlayerList", "RoomSetting",
                                               "Re_Connect"}));
    EXPECT_EQ(server.rooms.seat_of(p.id)->seat, p.seat);
    // Far past the 30 s counted from the close: if coming back had not ended the grace, the seat
    // would go now.
    pass(60s);
    EXPECT_TRUE(server.rooms.seat_of(p.id)) << "back within the grace, the seat stays";
}

TEST_F(Reconnect, ATurnRunningWhenTheSocketWentResumesOnAReconnectWithinIt) {
    start_hand();
    Player& actor = *to_act();
    pass(2s);
    ASSERT_TRUE(server.dispatcher.close_socket(actor.id));
    // 2 s before the close and 4 s after it make 6 s of the turn, less than the 9 s at which it is
    // folded.
    pass(4s);
    EXPECT_EQ(last_event(server, "ACTION"), nullptr) << "not folded while its clock runs";

    const std::size_t from = server.outbox.sent.size();
    come_back(actor);
    const auto resync = server.sent_to(actor, from);
    ASSERT_GE(resync.size(), 2u);
    // The last event is the answer to "Re_Connect", so the snapshot is the one before it.
    // Timer_Time counts tenths of a second: 6 s gives 60.
    const Json& snapshot = resync[resync.size() - 2].payload;
    EXPECT_EQ(snapshot["Timer_State"], true);
    EXPECT_EQ(snapshot["StartIndex"], actor.seat);
    EXPECT_DOUBLE_EQ(snapshot["Timer_Time"].get<double>(), 60.0) << "6 s of the turn had run";

    server.table(actor, "Betting", {{"BettingType", "CALL"}, {"BettingMoney", "2000"}, {"Money", "0"}});
    EXPECT_EQ(last_event(server, "ACTION"), nullptr);
    EXPECT_EQ((*last_event(server, "Betting"))["PlayerIndex"], actor.seat) << "its own call";
}

TEST_F(Reconnect, ATurnRunningWhenTheSocketWentFoldsWhenItsClockRunsOut) {
    start_hand();
    Player& actor = *to_act();
    ASSERT_TRUE(server.dispatcher.close_socket(actor.id));
    pass(8s + 999ms); // a fast table's 8 s and the extra second
    EXPECT_EQ(last_event(server, "ACTION"), nullptr);
    // 8,999 ms + 1 ms is the full 9 s. With two players the fold also ends the hand, so "FoldEnd"
    // is sent too.
    pass(1ms);
    ASSERT_TRUE(last_event(server, "ACTION"));
    EXPECT_EQ((*last_event(server, "ACTION"))["Index"], actor.seat);
    EXPECT_TRUE(last_event(server, "FoldEnd"));
}

TEST_F(Reconnect, AReConnectAfterTheSeatWasGivenUpGoesToTheLobbyOnce) {
    enum class Gone { SeatGrace, WatcherGrace, RoomClosed };
    for (const Gone gone : {Gone::SeatGrace, Gone::WatcherGrace, Gone::RoomClosed}) {
        SCOPED_TRACE(static_cast<int>(gone));
        // Each case needs its own server, because it uses up the seat and the one "GoLobby".
        Server fresh(":memory:");
        Player p = fresh.join("Player", account_money, table_buy_in);
        Player other = fresh.join("Other", account_money, table_buy_in);
        // The player stands up first, so the grace that runs out is a watcher's and not a seat's.
        if (gone == Gone::WatcherGrace) {
            fresh.table(p, "Change_ParticipationType", {{"Participation", "Watching"}});
            ASSERT_TRUE(fresh.rooms.watching(p.id));
        }
        fresh.dispatcher.on_disconnected(p.connection);
        // Closing the room takes the seat away at once; the other two cases need the full 30 s to
        // pass.
        if (gone == Gone::RoomClosed) {
            ASSERT_TRUE(fresh.rooms.close_room(p.room));
        } else {
            fresh.clock.advance(30s);
            fresh.rooms.advance();
        }
        EXPECT_FALSE(fresh.rooms.seat_of(p.id));
        EXPECT_FALSE(fresh.rooms.watching(p.id));
        EXPECT_EQ(fresh.money(p), account_money) << "its stack is back";

        // Does for the local server what come_back() does for the fixture's.
        auto again = [&](const std::string& announcement) {
            p.connection = fresh.next_connection++;
            fresh.dispatcher.on_connected(p.connection);
            const std::size_t from = fresh.outbox.sent.size();
            fresh.send(p, announcement,
                       {{"AccountID", std::to_string(p.id)}, {"Name", p.name}, {"Token", p.token}});
            return fresh.names_sent_to(p, from);
        };
        // The first return is sent to the lobby ahead of its answer; the second gets the answer
        // alone, because the notice is spent.
        EXPECT_EQ(again("Re_Connect"), (std::vector<std::string>{"GoLobby", "Re_Connect"}));
        EXPECT_EQ(again("Re_Connect"), std::vector<std::string>{"Re_Connect"}) << "once";
    }
}

TEST_F(Reconnect, NoLobbyForAReConnectWithinTheGraceNorForANewSignIn) {
    struct Case {
        const char* what;
        std::chrono::seconds away;
        const char* announcement;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"within the grace",
         10s,
         "Re_Connect",
         {"PlayerList", "PlayerList", "PlayerList", "RoomSetting", "Re_Connect"}},
        {"a new sign-in after it", 30s, "USER_CONNECT", {"USER_CONNECT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server fresh(":memory:");
        Player p = fresh.join("Player", account_money, table_buy_in);
        Player other = fresh.join("Other", account_money, table_buy_in);
        fresh.dispatcher.on_disconnected(p.connection);
        // After 10 s the seat is still held and the return is resynchronised. After 30 s it is
        // gone, and the new sign-in gets nothing but its own answer.
        fresh.clock.advance(c.away);
        fresh.rooms.advance();
        p.connection = fresh.next_connection++;
        fresh.dispatcher.on_connected(p.connection);
        std::size_t from = fresh.outbox.sent.size();
        const Json announcement{{"AccountID", std::to_string(p.id)}, {"Name", p.name}, {"Token", p.token}};
        fresh.send(p, c.announcement, announcement);
        EXPECT_EQ(fresh.names_sent_to(p, from), c.expected);
        // The sign-in came from the login screen: a later Re_Connect returns to no table.
        from = fresh.outbox.sent.size();
        fresh.send(p, "Re_Connect", announcement);
        // A seat that is still held may bring a resynchronisation here too, so only the last event
        // and the absence of "GoLobby" are checked.
        const auto later = fresh.names_sent_to(p, from);
        EXPECT_EQ(later.back(), "Re_Connect");
        EXPECT_EQ(std::count(later.begin(), later.end(), "GoLobby"), 0);
    }
}

} // namespace
} // namespace holdem::server::table
