// A watcher takes a seat of the room it watches, behind the real dispatcher, registry and table:
// with the stack it stood up with, or booked through the rebuy; refused without a seat, money or
// leave to join; and mid-hand told it is not dealt in, which offers it the big blind.

#include "tests/server_table/table_server.h"

#include <gtest/gtest.h>

namespace holdem::server::table {
namespace {

using namespace testing;

// Each test starts with two seated players in one room and brings in a third player who watches
// it. stood_up and never_sat build that watcher in two ways, take_part sends its request and
// returns what it was sent in answer, and leave gives the place up again. The outbox only grows,
// so the tests note its length before a step and look only at what came after it.
class WatcherSeating : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i)
            seated.push_back(server.join("P" + std::to_string(i), account_money, table_buy_in));
        room = seated.front().room;
    }

    // A player seated with `stack` who stands up to watch; it watches with the table size as its seat.
    Player stood_up(const std::string& name, std::int64_t stack) {
        // p is a copy held by the test. Its seat must be changed by hand after standing up,
        // because leave sends p.seat as the Index and later answers are expected to carry 6 as
        // PrevIndex.
        Player p = server.join(name, account_money, stack);
        EXPECT_EQ(p.room, room);
        server.table(p, "Change_ParticipationType", {{"Participation", "Watching"}});
        EXPECT_TRUE(server.rooms.watching(p.id));
        p.seat = 6;
        return p;
    }
    // A watcher that never sat here: it watched the room while it was full.
    Player never_sat(const std::string& name) {
        // Only the players in `seated` may be in the room when this is called. With two of them,
        // four fillers take it to six, so the change_room that follows finds no seat and leads to
        // watching. The fillers then leave, so the watcher has free seats to ask for. A further
        // occupant would push the last filler out of the room.
        std::vector<Player> fillers;
        for (int i = static_cast<int>(seated.size()); i < 6; ++i)
            fillers.push_back(server.join("Filler" + std::to_string(i), account_money, table_buy_in));
        Player watcher = server.enter(name, account_money);
        server.change_room(watcher, room, table_buy_in);
        EXPECT_EQ(watcher.seat, 6);
        for (const Player& filler : fillers)
            leave(filler);
        return watcher;
    }
    // The exit names the seat held in p, so p.seat must be current. take_part keeps it so for a
    // watcher that was given a seat.
    void leave(const Player& p) {
        server.send(
            p, "Room Exit",
            {{"RoomID", p.room}, {"AccountID", std::to_string(p.id)}, {"Index", std::to_string(p.seat)}});
    }
    // The watcher's "Change_ParticipationType"; what the watcher alone was sent in answer.
    std::vector<RecordingOutbox::Item> take_part(Player& watcher, const std::string& type) {
        const std::size_t from = server.outbox.sent.size();
        server.table(watcher, "Change_ParticipationType", {{"Participation", type}});
        const auto answer = server.sent_to(watcher, from);
        // The new seat is read from the registry rather than from the answer, so a test can
        // compare the two. A refused watcher has no location and keeps its old index.
        if (const auto location = server.rooms.seat_of(watcher.id))
            watcher.seat = location->seat;
        return answer;
    }
    std::vector<std::string> names_since(std::size_t from, const Player& p) const {
        return server.names_sent_to(p, from);
    }

    // GoogleTest builds a new fixture for each test, so accounts, rooms and the outbox never carry
    // over from one test to the next.
    Server server{":memory:"};
    std::vector<Player> seated;
    std::string room;
};

TEST_F(WatcherSeating, TakingPartBringsTheStackItStoodUpWithWithinTheBuyInRangeAndTheAccount) {
    struct Case {
        const char* what;
        std::int64_t stood_up_with; // 0: never sat
        std::int64_t spent_elsewhere;
        std::int64_t seated_with;
    };
    // The fourth row stands up with 400'000, then has 750'000 taken from its account. It is
    // expected to sit down with the 250'000 that remain, not with its former stack.
    const Case cases[] = {
        {"its stack", 300'000, 0, 300'000},
        {"at least the buy-in", 0, 0, table_buy_in},
        {"at most four buy-ins", 400'000, 0, 400'000},
        {"at most the account's money", 400'000, 750'000, 250'000},
        {"a watcher that never sat", -1, 0, table_buy_in},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative stood_up_with selects never_sat. Zero and above go through stood_up, where
        // the max raises 0 to table_buy_in.
        Player watcher = c.stood_up_with < 0 ? never_sat("W" + std::to_string(n)) : Player{};
        if (c.stood_up_with >= 0) {
            // A stack below the buy-in comes from a bust-out; a join brings at least the buy-in.
            watcher = stood_up("W" + std::to_string(n), std::max(c.stood_up_with, table_buy_in));
        }
        ++n;
        // This happens after standing up, when the stack is back in the account, and before
        // `before` is read, so the later difference shows only what the seat cost.
        if (c.spent_elsewhere > 0) {
            ASSERT_EQ(server.store->take_to_table(watcher.id, "Elsewhere9.1", c.spent_elsewhere),
                      MoneyMove::Done);
        }
        const std::int64_t before = server.money(watcher);
        const std::size_t from = server.outbox.sent.size();
        const auto answer = take_part(watcher, "Participation");

        ASSERT_TRUE(server.rooms.seat_of(watcher.id));
        EXPECT_FALSE(server.rooms.watching(watcher.id));
        EXPECT_EQ(server.money(watcher), before - c.seated_with);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].event, "Change_ParticipationType");
        // take_part has already updated watcher.seat, so Index is compared with the registry's
        // seat, while PrevIndex is the index it watched under.
        EXPECT_EQ(answer[0].payload, (Json{{"Index", watcher.seat},
                                           {"ParticipationType", "Participation"},
                                           {"Name", watcher.name},
                                           {"Money", c.seated_with},
                                           {"PrevIndex", 6}}));
        EXPECT_EQ(names_since(from, seated[0]),
                  (std::vector<std::string>{"PlayerList", "Change_ParticipationType"}))
            << "the others see the new seat, then it taking part";
        EXPECT_EQ(server.rooms.user_list(room)->size(), seated.size() + 1);
        // The room must be back to its two players before the next row, since never_sat counts on
        // them alone being there.
        leave(watcher);
        if (c.spent_elsewhere > 0)
            server.store->return_from_table(watcher.id, "Elsewhere9.1", c.spent_elsewhere);
    }
}

TEST_F(WatcherSeating, AWatcherBooksASeatThroughTheRebuyAndPlaysOnceItsChipsCame) {
    Player watcher = never_sat("Watcher");
    std::size_t from = server.outbox.sent.size();
    // The offer has to come before the booking: a Booking without one is refused, as the
    // BookingWithoutAnOffer case below shows.
    server.table(watcher, "RebuyCheck");
    ASSERT_EQ(server.sent_to(watcher, from).size(), 1u);
    EXPECT_EQ(server.sent_to(watcher, from)[0].payload, (Json{{"Money", account_money}, {"Enable", true}}));

    // Booking gives the seat at once but with no chips. The account is charged only by the
    // RebuyComplete that follows.
    const auto booked = take_part(watcher, "Booking");
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].payload["ParticipationType"], "Booking");
    EXPECT_EQ(booked[0].payload["Money"], 0);
    EXPECT_EQ(server.money(watcher), account_money) << "nothing moved yet";
    ASSERT_TRUE(server.rooms.seat_of(watcher.id));

    from = server.outbox.sent.size();
    server.table(watcher, "RebuyComplete", {{"Money", "300000"}});
    EXPECT_EQ(last_event(server, "RebuyComplete")->dump(),
              (Json{{"Index", watcher.seat}, {"Money", 300'000}}).dump());
    EXPECT_EQ(server.money(watcher), account_money - 300'000);
    // Now that chips are there, the same event takes the booked seat into play with the 300'000
    // already paid for. The final balance would show a second charge.
    take_part(watcher, "Participation");
    EXPECT_EQ((*last_event(server, "Change_ParticipationType"))["Money"], 300'000);

    // The next hand deals it in.
    ScriptedTable table{server, {&seated[0], &seated[1], &watcher}};
    table.hand_limit = 1;
    for (Player* p : table.players)
        server.table(*p, "PlayerList");
    table.pump();
    const Json* blinds = last_event(server, "Set Blind");
    ASSERT_TRUE(blinds);
    // UserMoney is keyed by seat number as text, so the watcher's key being there shows it was
    // dealt in.
    EXPECT_TRUE((*blinds)["UserMoney"].contains(std::to_string(watcher.seat)));

    // If the name is not found, -1 stays and the balance check after leaving is off by one, so a
    // missing user cannot pass unnoticed.
    std::int64_t stack = -1;
    const Json users = *server.rooms.user_list(room);
    for (const auto& user : users)
        if (user["userName"] == watcher.name)
            stack = user["userMoney"];
    leave(watcher);
    // The hand may have changed the stack, so the sum uses the stack read just before leaving.
    // With 310'000 on the table, the account would end 10'000 above where it began.
    EXPECT_EQ(server.money(watcher), account_money - 300'000 + stack);
    EXPECT_EQ(server.store->table_stacks().size(), seated.size()) << "its journal entry went with it";
}

TEST_F(WatcherSeating, AWatcherThatCannotTakeASeatKeepsWatchingAndOnlyItIsTold) {
    enum class Hindrance {
        NoFreeSeat,
        TooLittleMoney,
        GameClosed,
        PlayBlocked,
        BookingWithoutAnOffer,
        BookingRefusedAnOffer,
        SitOut,
        Watching
    };
    struct Case {
        Hindrance hindrance;
        const char* type;
        std::vector<Json> answers;
    };
    // This is how a refused seat looks: Index and PrevIndex are both 6 and no money is brought.
    const Json no_seat{{"Index", 6},
                       {"ParticipationType", "Participation"},
                       {"Name", "Watcher"},
                       {"Money", 0},
                       {"PrevIndex", 6}};
    // An empty list means the request gets no answer at all. Too little money is answered with the
    // remaining balance and Enable false, instead of no_seat.
    const Case cases[] = {
        {Hindrance::NoFreeSeat, "Participation", {no_seat}},
        {Hindrance::TooLittleMoney, "Participation", {Json{{"Money", 60'000}, {"Enable", false}}}},
        {Hindrance::GameClosed, "Participation", {no_seat}},
        {Hindrance::PlayBlocked, "Participation", {no_seat}},
        {Hindrance::BookingWithoutAnOffer, "Booking", {}},
        {Hindrance::BookingRefusedAnOffer, "Booking", {}},
        {Hindrance::SitOut, "SitOut", {}},
        {Hindrance::Watching, "Watching", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hindrance));
        // The hindrances close the game, block an account or move money, so each case gets its own
        // server to keep them apart.
        Server fresh(":memory:");
        std::vector<Player> players;
        // Five players and the watcher fill six seats. When the watcher stands up one seat is
        // free, so only the NoFreeSeat case, which adds a sixth player, fails for want of a seat.
        for (int i = 0; i < 5; ++i)
            players.push_back(fresh.join("P" + std::to_string(i), account_money, table_buy_in));
        Player watcher = fresh.join("Watcher", account_money, table_buy_in);
        fresh.table(watcher, "Change_ParticipationType", {{"Participation", "Watching"}});
        watcher.seat = 6;
        switch (c.hindrance) {
        case Hindrance::NoFreeSeat:
            players.push_back(fresh.join("Sixth", account_money, table_buy_in));
            break;
        case Hindrance::TooLittleMoney:
        case Hindrance::BookingRefusedAnOffer:
            // Standing up returned the stack, so this leaves exactly 60'000, which is below the
            // buy-in.
            ASSERT_EQ(fresh.store->take_to_table(watcher.id, "Elsewhere9.1", account_money - 60'000),
                      MoneyMove::Done);
            // Here the rebuy is asked for first, but with too little money, so the booking that
            // follows has no offer to rest on.
            if (c.hindrance == Hindrance::BookingRefusedAnOffer)
                fresh.table(watcher, "RebuyCheck");
            break;
        case Hindrance::GameClosed:
            fresh.control.open = false;
            break;
        case Hindrance::PlayBlocked:
            // The second value lies an hour past the server's own clock, so the block is in force
            // when the request comes.
            fresh.store->set_play_block(watcher.id, {0, fresh.clock.unix_seconds() + 3600});
            break;
        default:
            break;
        }
        // Both marks are taken after the hindrance is set up, so its own messages and money moves
        // are not counted against the request.
        const std::int64_t before = fresh.money(watcher);
        const std::size_t from = fresh.outbox.sent.size();
        fresh.table(watcher, "Change_ParticipationType", {{"Participation", c.type}});
        std::vector<Json> answers;
        for (const auto& item : fresh.sent_to(watcher, from))
            answers.push_back(item.payload);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(fresh.outbox.sent.size(), from + c.answers.size()) << "nobody else hears of it";
        EXPECT_TRUE(fresh.rooms.watching(watcher.id));
        EXPECT_FALSE(fresh.rooms.seat_of(watcher.id));
        EXPECT_EQ(fresh.money(watcher), before);
    }
}

TEST_F(WatcherSeating, ASeatTakenMidHandIsToldItIsIdleAndPostsTheBigBlindItAsksFor) {
    Player watcher = stood_up("Watcher", table_buy_in);
    ScriptedTable table{server, {&seated[0], &seated[1]}};
    // With turns left unplayed, the pump stops inside the hand, and the watcher sits down while it
    // is running.
    table.play_turns = false;
    for (Player* p : table.players)
        server.table(*p, "PlayerList");
    table.pump();
    ASSERT_TRUE(last_event(server, "GameStart"));

    const auto answer = take_part(watcher, "Participation");
    // Between hands the seat change is the only answer. Mid-hand a snapshot follows it, showing
    // the new seat as Idle and holding no cards.
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0].event, "Change_ParticipationType");
    EXPECT_EQ(answer[1].event, "RoomSetting");
    EXPECT_EQ(answer[1].payload["UserState"][std::to_string(watcher.seat)], "Idle");
    EXPECT_EQ(answer[1].payload["User_Chips"], table_buy_in);
    EXPECT_FALSE(answer[1].payload.contains("LCard"));

    std::size_t from = server.outbox.sent.size();
    server.table(watcher, "BigBlindRequest", {{"Request", "T"}});
    EXPECT_EQ(server.sent_to(watcher, from).at(0).payload, (Json{{"Request", true}}));

    // The hand plays out without it; the next deals it in with its posted big blind.
    table.players.push_back(&watcher);
    table.play_turns = true;
    table.hand_limit = 1;
    // The mark is moved past the Request true answer, so the search below covers only what came
    // after the choice was made.
    from = server.outbox.sent.size();
    // The turn left open while play_turns was false is answered by hand, so that the pump can
    // carry the hand on.
    server.table(*table.players[0], "Betting",
                 {{"BettingType", "CALL"}, {"BettingMoney", "2000"}, {"Money", "0"}});
    table.pump();
    // The first pump ends with the running hand. Raising the limit to 2 lets the second one go on
    // to the hand that includes the watcher.
    table.hand_limit = 2;
    table.pump();
    const Json* blinds = last_event(server, "Set Blind");
    ASSERT_TRUE(blinds);
    EXPECT_EQ((*blinds)["PBlind"], Json::array({watcher.seat}));
    bool closed = false;
    for (const auto& item : server.sent_to(watcher, from))
        closed = closed || (item.event == "BigBlindRequest" && item.payload == Json{{"Request", false}});
    EXPECT_TRUE(closed) << "its big-blind choice closed once dealt in";
}

} // namespace
} // namespace holdem::server::table
