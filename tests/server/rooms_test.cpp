/*
 * Exercises the room registry in process, partly by calling it directly and partly through client
 * events sent to the game logic. Each GameLogic brings its own rooms, account store, clock and
 * outbox, so nothing carries over between tests. Joins return an outcome, room, seat and stack,
 * which the tests compare with the account's money, the room list and the events waiting for a
 * connection. Time is moved by advancing the clock, and the registry's own advance() then has to
 * run before empty rooms or abandoned seats are seen to go. Accounts created without an amount
 * hold 10,000,000, the base of most expected balances.
 */
#include "common/sio/json_guard.h"
#include "server/rooms/room_registry.h"
#include "tests/server/fixture.h"

#include <gtest/gtest.h>

namespace holdem::server::testing {
namespace {

// Every request carries connection 1, so a test that reads one player's events apart from
// another's has to change it. The money is only a wish: join() fits it to the room's bounds. PIN,
// room id, speed and ante keep their defaults, which means a public room of the ordinary kind.
JoinRequest request_for(const DemoAccount& account, std::int64_t money, const std::string& rank = "Free",
                        int size = 6) {
    JoinRequest request;
    request.account = account.id;
    request.name = account.name;
    request.connection = 1;
    request.rank = rank;
    request.max_member = size;
    request.requested_buy_in = money;
    return request;
}

// Each name is a rank followed by a size, such as "Junior9". The parsed result is dereferenced
// without a check, so only valid names may be passed.
std::vector<StandingRoom> standing(std::initializer_list<const char*> names) {
    std::vector<StandingRoom> rooms;
    for (const char* name : names)
        rooms.push_back(*parse_standing_room(name));
    return rooms;
}

TEST(Rooms, StandingRoomsStayOpenAndListedWhileEmpty) {
    GameLogic logic;
    // The number after the dot counts rooms across all kinds, so the second room opened is
    // Junior9.2 and not Junior9.1.
    logic.rooms.open_standing_rooms(standing({"Free6", "Junior9"}));
    auto list = logic.rooms.room_list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list["Free6.1"]["MaxMember"], 6);
    EXPECT_EQ(list["Free6.1"]["CurrentMember"], 0);
    EXPECT_EQ(list["Junior9.2"]["RoomRank"], "Junior");
    EXPECT_EQ(list["Junior9.2"]["BuyIn"], 1'000'000);

    // A join of that kind sits in the standing room; leaving it empty keeps it.
    auto player = logic.add_account("P");
    auto seated = logic.rooms.join(request_for(player, 100'000));
    EXPECT_EQ(seated.room_id, "Free6.1");
    logic.rooms.leave(player.id);
    // Empty rooms are removed in advance(), so the standing room has to outlast this call and not
    // just the leave.
    logic.rooms.advance();
    EXPECT_EQ(logic.rooms.room_ids(), (std::vector<std::string>{"Free6.1", "Junior9.2"}));

    // A room on demand still goes when empty.
    auto fast = request_for(player, 100'000);
    // Speed is part of a room's kind, so a fast join cannot use the open Free6.1 and gets a room
    // of its own.
    fast.fast = true;
    auto on_demand = logic.rooms.join(fast).room_id;
    EXPECT_NE(on_demand, "Free6.1");
    logic.rooms.leave(player.id);
    logic.rooms.advance();
    EXPECT_FALSE(logic.rooms.room_exists(on_demand));
}

TEST(Rooms, AnOperatorCloseOfAStandingRoomOpensAFreshOneAndShutdownClosesAll) {
    GameLogic logic;
    logic.rooms.open_standing_rooms(standing({"Free9"}));
    auto player = logic.add_account("P");
    ASSERT_EQ(logic.rooms.join(request_for(player, 100'000, "Free", 9)).room_id, "Free9.1");

    // Closing pays the seated 100,000 back, bringing the account to 10,000,000 again, and the
    // replacement takes the next number instead of reusing Free9.1.
    EXPECT_TRUE(logic.rooms.close_room("Free9.1"));
    EXPECT_FALSE(logic.rooms.seat_of(player.id));
    EXPECT_EQ(logic.money_of(player), 10'000'000);
    EXPECT_EQ(logic.rooms.room_ids(), std::vector<std::string>{"Free9.2"});
    EXPECT_EQ(logic.rooms.room_list()["Free9.2"]["CurrentMember"], 0);

    // Unlike close_room(), this opens no replacements, so even the standing rooms are gone.
    logic.rooms.close_all();
    EXPECT_TRUE(logic.rooms.room_ids().empty());
}

TEST(Rooms, BuyInIsHeldWithinTheRoomsBoundsAndTheAccountsMoney) {
    GameLogic logic;
    // A Free room takes stacks from 100,000 to 400,000. The wish is raised to the minimum or cut
    // to the smaller of the maximum and the account's money: with 250,000 on the account, a wish
    // of 400,000 seats 250,000. An account below the minimum is refused whatever it asks for.
    const struct {
        std::int64_t account_money;
        std::int64_t requested;
        JoinOutcome outcome;
        std::int64_t seated;
    } cases[] = {
        {1'000'000, 100'000, JoinOutcome::Seated, 100'000},
        {1'000'000, 1, JoinOutcome::Seated, 100'000},         // below the minimum: the minimum
        {1'000'000, 9'000'000, JoinOutcome::Seated, 400'000}, // above 4 buy-ins: 4 buy-ins
        {250'000, 400'000, JoinOutcome::Seated, 250'000},     // above the account's money: all of it
        {99'999, 100'000, JoinOutcome::InsufficientMoney, 0}, // cannot afford the minimum
        {1'000'000, -500, JoinOutcome::Seated, 100'000},      // nonsense amounts: the minimum
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a fresh account, as a second join by the same one would first pay back
        // its earlier stack and blur the balance.
        auto account = logic.add_account("P" + std::to_string(n++), c.account_money);
        auto result = logic.rooms.join(request_for(account, c.requested));
        EXPECT_EQ(result.outcome, c.outcome) << c.requested;
        EXPECT_EQ(result.stack, c.seated) << c.requested;
        // For the refused case the seated amount is 0, so this also checks that a refusal takes no
        // money.
        EXPECT_EQ(logic.money_of(account), c.account_money - c.seated);
    }
}

TEST(Rooms, PlayersFillARoomBeforeANewOneOpens) {
    GameLogic logic;
    std::set<std::string> rooms;
    for (int i = 0; i < 7; ++i) {
        auto account = logic.add_account("P" + std::to_string(i));
        auto result = logic.rooms.join(request_for(account, 100'000));
        ASSERT_EQ(result.outcome, JoinOutcome::Seated);
        rooms.insert(result.room_id);
        // Seats are given in order: players 0 to 5 take seats 0 to 5 of the first room, and player
        // 6 gets seat 0 of the second because 6 % 6 is 0.
        EXPECT_EQ(result.seat, i % 6);
    }
    EXPECT_EQ(rooms.size(), 2u);
    // The counts are players per rank, not rooms, and cover one table size: seven players in two
    // rooms give 7 in the first place, and the nine-seat counts stay at 0.
    auto counts = logic.rooms.rank_counts(6)["Counts"];
    EXPECT_EQ(counts, Json::array({7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(logic.rooms.rank_counts(9)["Counts"], Json::array({0, 0, 0, 0, 0, 0, 0}));

    auto unknown = logic.add_account("Q");
    // An unknown rank and a size other than six or nine are turned down instead of being replaced
    // by a nearby valid kind.
    EXPECT_EQ(logic.rooms.join(request_for(unknown, 100'000, "Legend")).outcome, JoinOutcome::Fail);
    EXPECT_EQ(logic.rooms.join(request_for(unknown, 100'000, "Free", 7)).outcome, JoinOutcome::Fail);
}

TEST(Rooms, RoomListShowsBothSizesAndHidesPins) {
    GameLogic logic;
    auto a = logic.add_account("A");
    auto b = logic.add_account("B");
    auto open_room = logic.rooms.join(request_for(a, 100'000, "Free", 9)).room_id;
    auto protected_request = request_for(b, 500'000, "Beginner", 6);
    // A PIN on a join that names no room opens a protected room for that player.
    protected_request.pin = "4321";
    auto secret_room = logic.rooms.join(protected_request).room_id;

    auto list = logic.rooms.room_list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[open_room]["MaxMember"], 9);
    EXPECT_EQ(list[open_room]["Secret"], false);
    EXPECT_EQ(list[open_room]["Password"], "");
    EXPECT_EQ(list[secret_room]["MaxMember"], 6);
    EXPECT_EQ(list[secret_room]["Secret"], true);
    // The Password member of a protected room must show that there is a PIN without giving it
    // away, so it has to be filled but differ from "4321".
    EXPECT_NE(list[secret_room]["Password"], "4321");
    EXPECT_FALSE(list[secret_room]["Password"].get<std::string>().empty());
    EXPECT_EQ(list[secret_room]["BuyIn"], 500'000);
    EXPECT_EQ(list[secret_room]["CurrentMember"], 1);

    EXPECT_EQ(logic.rooms.check_pin(secret_room, "4321"), PinCheck::Correct);
    EXPECT_EQ(logic.rooms.check_pin(secret_room, "1234"), PinCheck::Wrong);
    // A room without a PIN gives an answer of its own, so a caller can tell it from a protected
    // room whose PIN was right.
    EXPECT_EQ(logic.rooms.check_pin(open_room, ""), PinCheck::Open);

    auto c = logic.add_account("C");
    auto change = request_for(c, 500'000, "Beginner", 6);
    // With a room id the join aims at that very room, and its PIN is checked before any money
    // moves: the wrong one leaves all 10,000,000 on the account.
    change.room_id = secret_room;
    change.pin = "0000";
    EXPECT_EQ(logic.rooms.join(change).outcome, JoinOutcome::WrongPassword);
    EXPECT_EQ(logic.money_of(c), 10'000'000);
    change.pin = "4321";
    auto joined = logic.rooms.join(change);
    EXPECT_EQ(joined.room_id, secret_room);
    // The owner holds seat 0, so the next player gets seat 1.
    EXPECT_EQ(joined.seat, 1);
}

TEST(Rooms, TheRoomListStaysWithinWhatAClientParses) {
    GameLogic logic;
    // The bound is inclusive on purpose: one room more than a JSON object may have members is
    // opened, so the list has to leave one out to stay within the limit.
    for (std::size_t i = 0; i <= sio::max_json_members; ++i) {
        NewAccount fresh;
        fresh.email = "p" + std::to_string(i) + "@test.local";
        fresh.player_name = "P" + std::to_string(i);
        fresh.money = 100'000;
        JoinRequest request;
        request.account = *logic.store->create_account(fresh);
        request.rank = "Free";
        request.requested_buy_in = 100'000;
        // The PIN keeps the players from filling each other's rooms; without it six of them would
        // share one and the limit would not be reached.
        request.pin = "1234"; // a new room each
        ASSERT_EQ(logic.rooms.join(request).outcome, JoinOutcome::Seated);
    }
    auto list = logic.rooms.room_list();
    EXPECT_EQ(list.size(), sio::max_json_members);
    // The list is wrapped in an array with its event name, as it would be sent, so the guard's
    // limits are tested on the whole message.
    EXPECT_TRUE(sio::parse_json(sio::dump_json(Json::array({"RoomsInfo", list}))));
}

TEST(Rooms, LeavingAndClosingPayStacksBack) {
    GameLogic logic;
    auto a = logic.add_account("A");
    auto b = logic.add_account("B");
    auto room = logic.rooms.join(request_for(a, 300'000)).room_id;
    auto second = request_for(b, 200'000);
    // A connection of its own lets the events for this player be taken apart from those for the
    // first one.
    second.connection = 2;
    logic.rooms.join(second);
    EXPECT_EQ(logic.money_of(a), 9'700'000);
    auto users = *logic.rooms.user_list(room);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]["userName"], "A");
    EXPECT_EQ(users[0]["userMoney"], 300'000);

    logic.rooms.leave(a.id);
    EXPECT_EQ(logic.money_of(a), 10'000'000);
    EXPECT_FALSE(logic.rooms.seat_of(a.id));

    // The second player is still seated when the room closes, so the close itself has to pay the
    // 200,000 back and clear the stored table stack.
    EXPECT_TRUE(logic.rooms.close_room(room));
    EXPECT_EQ(logic.money_of(b), 10'000'000);
    EXPECT_TRUE(logic.store->table_stacks().empty());
    auto sent = logic.outbox.take(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].event, "GoLobby");
    // Closing a room that no longer exists reports false, so a repeated close cannot pay a stack
    // twice.
    EXPECT_FALSE(logic.rooms.close_room(room));
}

TEST(Rooms, AJoinElsewhereLeavesTheOldTableFirst) {
    GameLogic logic;
    auto a = logic.add_account("A", 1'000'000);
    auto first = logic.rooms.join(request_for(a, 400'000));
    // The other size forces another room. Holding both stacks would leave 200,000 of the
    // 1,000,000; the expected 600,000 and the single stored stack show that the first was paid
    // back.
    auto again = logic.rooms.join(request_for(a, 400'000, "Free", 9));
    EXPECT_NE(first.room_id, again.room_id);
    EXPECT_EQ(logic.money_of(a), 600'000) << "the first stack came back before the second buy-in";
    EXPECT_EQ(logic.store->table_stacks().size(), 1u);
}

TEST(Rooms, ASeatWhoseSocketWentAwayIsFreedAfterTheGrace) {
    GameLogic logic;
    auto a = logic.add_account("A");
    logic.rooms.join(request_for(a, 100'000));
    // No connection means the socket is gone. The seat and its stack are kept from this moment for
    // a grace of 30 seconds, so after 29 the player still sits.
    logic.rooms.socket_changed(a.id, std::nullopt);
    logic.clock.advance(std::chrono::seconds(29));
    logic.rooms.advance();
    EXPECT_TRUE(logic.rooms.seat_of(a.id));
    // A new connection ends the countdown, so even 60 more seconds do not free the seat.
    logic.rooms.socket_changed(a.id, ConnectionId{5});
    logic.clock.advance(std::chrono::seconds(60));
    logic.rooms.advance();
    EXPECT_TRUE(logic.rooms.seat_of(a.id)) << "it came back in time";
    logic.rooms.socket_changed(a.id, std::nullopt);
    // The second loss starts a full new grace, and exactly 30 seconds are enough to end it. The
    // same advance() that frees the seat also removes the room it leaves empty.
    logic.clock.advance(std::chrono::seconds(30));
    logic.rooms.advance();
    EXPECT_FALSE(logic.rooms.seat_of(a.id));
    EXPECT_EQ(logic.money_of(a), 10'000'000);
    EXPECT_TRUE(logic.rooms.room_ids().empty()) << "the empty room went";
}

TEST(Rooms, AMoveIsSeatedOnlyWhereAJoinWouldBeAndARefusalGoesToTheLobbyWithTheStack) {
    // None is the control case: it shows that the move would succeed, so each refusal below comes
    // from the one hindrance set up. The trace prints the value as a number, from 0 for None to 3
    // for TooSoon.
    enum class Hindrance { None, GameClosed, PlayBlocked, TooSoon };
    for (auto hindrance :
         {Hindrance::None, Hindrance::GameClosed, Hindrance::PlayBlocked, Hindrance::TooSoon}) {
        SCOPED_TRACE(static_cast<int>(hindrance));
        GameLogic logic;
        auto player = logic.signed_in("Player");
        auto connection = logic.bind(player);
        logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
        // The old seat is noted before the move because the registry call needs it and the new
        // room is compared with it.
        const auto from = logic.rooms.seat_of(player.id);
        ASSERT_TRUE(from);
        // The events of the join are dropped here, as only_event() below expects nothing but the
        // answer to the move.
        logic.outbox.take(connection);
        // A move straight after the join is refused as too soon. Two seconds lift that, so in the
        // other cases it cannot hide the hindrance under test.
        if (hindrance != Hindrance::TooSoon)
            logic.clock.advance(std::chrono::seconds(2));
        if (hindrance == Hindrance::GameClosed)
            logic.control.open = false;
        // The block ends an hour after the current clock time, so it is still in force when the
        // move is made.
        if (hindrance == Hindrance::PlayBlocked)
            logic.store->set_play_block(player.id, {0, logic.clock.unix_seconds() + 3600});

        logic.rooms.move_to_another_room(from->room_id, from->seat, 100'000);
        const auto moved = only_event(logic.outbox.take(connection));
        const auto now = logic.rooms.seat_of(player.id);
        if (hindrance == Hindrance::None) {
            ASSERT_TRUE(now);
            EXPECT_NE(now->room_id, from->room_id);
            EXPECT_EQ(moved.event, "Move_Room");
            EXPECT_EQ(moved.payload,
                      (Json{{"Room_ID", now->room_id}, {"Room_Index", now->seat}, {"User_Chips", 100'000}}));
            EXPECT_EQ(logic.money_of(player), 10'000'000 - 100'000);
            continue;
        }
        EXPECT_EQ(moved.event, "GoLobby");
        EXPECT_EQ(moved.payload, Json::object());
        EXPECT_FALSE(now) << "stood up";
        // A refused move does not leave the player where it was: the seat is given up and the
        // 100,000 return, which makes 10,000,000 again.
        EXPECT_EQ(logic.money_of(player), 10'000'000) << "the stack came back";
    }
}

TEST(Rooms, AMoveGoesToAnotherPublicRoomOfTheSameKindAndNeverBackToItsOwn) {
    struct Case {
        int size;
        bool fast;
        bool ante;
    };
    // The cases vary size, speed and ante, because all three must match for two rooms to be of the
    // same kind.
    for (const Case c :
         {Case{6, false, false}, Case{9, false, false}, Case{9, true, true}, Case{6, true, false}}) {
        SCOPED_TRACE(std::to_string(c.size) + (c.fast ? " fast" : "") + (c.ante ? " ante" : ""));
        GameLogic logic;
        // An empty PIN asks for a public room, so the same helper serves the players in the open
        // rooms and the mover in its protected one.
        auto request_of = [&](const DemoAccount& account, const std::string& pin = {}) {
            JoinRequest request = request_for(account, 100'000, "Free", c.size);
            request.fast = c.fast;
            request.ante = c.ante;
            request.pin = pin;
            return request;
        };
        // A public room of the kind with a player, one of another kind, and the mover's own, protected.
        auto other = logic.add_account("Other");
        const auto open = logic.rooms.join(request_of(other));
        auto elsewhere = logic.add_account("Elsewhere");
        JoinRequest another_kind = request_of(elsewhere);
        // Only the speed is turned round, so a move that looked at rank, size and ante alone could
        // wrongly land in this room.
        another_kind.fast = !c.fast;
        logic.rooms.join(another_kind);
        auto mover = logic.add_account("Mover");
        // The PIN gives the mover a room of its own although the public one still has free seats;
        // otherwise it would already sit where the move should lead.
        const auto own = logic.rooms.join(request_of(mover, "2468"));
        ASSERT_NE(own.room_id, open.room_id);

        // The move asks for more than the first stack: 100,000 come back and 250,000 go out,
        // leaving 9,750,000.
        logic.rooms.move_to_another_room(own.room_id, own.seat, 250'000);
        const auto now = logic.rooms.seat_of(mover.id);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->room_id, open.room_id) << "the open public room of the same kind";
        EXPECT_EQ(logic.money_of(mover), 10'000'000 - 250'000);

        // Alone of its kind now, the next move opens a new room rather than staying.
        logic.rooms.leave(other.id);
        // Time has to pass between the two moves so that the second cannot be refused for coming
        // too soon.
        logic.clock.advance(std::chrono::seconds(2));
        logic.rooms.move_to_another_room(now->room_id, now->seat, 100'000);
        const auto again = logic.rooms.seat_of(mover.id);
        ASSERT_TRUE(again);
        EXPECT_NE(again->room_id, open.room_id);
        // A room opened by a move takes its size, speed and ante from the room left behind and is
        // public.
        const auto listed = logic.rooms.room_list()[again->room_id];
        EXPECT_EQ(listed["MaxMember"], c.size);
        EXPECT_EQ(listed["Speed"], c.fast);
        EXPECT_EQ(listed["IsAnte"], c.ante);
        EXPECT_EQ(listed["Secret"], false);
    }
}

TEST(Rooms, WrongPinsAreCountedPerRoomAsWellAsPerAccount) {
    GameLogic logic;
    auto owner = logic.signed_in("Owner");
    auto owner_connection = logic.bind(owner);
    auto create = logic.join_request(owner, "Free", 100'000);
    // The PIN goes in the join event as "Password", which opens a protected room for the owner.
    create["Password"] = "2468";
    logic.send(owner_connection, "Join OR Creat", create);
    const auto room = logic.rooms.seat_of(owner.id)->room_id;
    auto other_owner = logic.signed_in("OtherOwner");
    auto other_connection = logic.bind(other_owner);
    // The second protected room is there to show that the count of wrong PINs belongs to one room
    // and does not lock the others.
    auto other_create = logic.join_request(other_owner, "Free", 100'000, "9");
    other_create["Password"] = "1357";
    logic.send(other_connection, "Join OR Creat", other_create);
    const auto other_room = logic.rooms.seat_of(other_owner.id)->room_id;

    // Sends one user list request and returns its result. It expects exactly one event on that
    // connection, so each player asks over its own.
    auto ask = [&](ConnectionId connection, const std::string& room_id, const std::string& pin) {
        logic.send(connection, "RequestUserList", {{"RoomID", room_id}, {"Password", pin}});
        return only_event(logic.outbox.take(connection)).payload["result"];
    };
    // Five guessers, one wrong PIN each: the room has had its five a minute.
    for (int i = 0; i < 5; ++i) {
        auto guesser = logic.signed_in("Guesser" + std::to_string(i));
        EXPECT_EQ(ask(logic.bind(guesser), room, std::to_string(1000 + i)), "Wrong_Password");
    }
    auto friend_of_owner = logic.signed_in("Friend");
    auto friend_connection = logic.bind(friend_of_owner);
    EXPECT_EQ(ask(friend_connection, room, "2468"), "Wrong_Password")
        << "no PIN at all for that room until the minute has passed";
    EXPECT_EQ(ask(friend_connection, other_room, "1357"), "Success") << "other rooms are apart";

    // After 61 seconds the minute is over, and the same account with the same PIN gets in, so the
    // earlier refusal was due to the limit alone.
    logic.clock.advance(std::chrono::seconds(61));
    EXPECT_EQ(ask(friend_connection, room, "2468"), "Success");
}

} // namespace
} // namespace holdem::server::testing
