/*
 * Feeds packets to the dispatcher as a client's socket would and checks what the recording outbox
 * then holds. A connection is announced first, then bound to an account by its token, and only
 * then may it use lobby and table packets. Taking a connection's events empties them, so each step
 * must collect its answers before the next one is judged. Join spacing, PIN tries, mail alerts and
 * packet limits depend on time, which moves only when a test advances the manual clock.
 */
#include "server/session/dispatcher.h"
#include "server/table/table_wiring.h"
#include "tests/server/fixture.h"

#include <gtest/gtest.h>

namespace holdem::server::testing {
namespace {

class DispatcherTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so accounts, rooms, connection
    // numbers and the clock start afresh every time.
    GameLogic logic;
};

TEST_F(DispatcherTest, ConnectionIsConfirmedAndTheVersionChecked) {
    // Connects by hand because the fixture's connect() throws the greeting away, and the greeting
    // is what is checked here. With nothing connected yet the number is 0 + 1 = 1.
    auto connection = logic.dispatcher.connection_count() + 1;
    logic.dispatcher.on_connected(connection);
    auto hello = only_event(logic.outbox.take(connection));
    EXPECT_EQ(hello.event, "Redis_CONNECT");
    EXPECT_EQ(hello.payload, Json({{"RetCode", 1}}));

    logic.send(connection, "VersionCheck", {{"Version", "1.0.0"}});
    auto answer = only_event(logic.outbox.take(connection));
    EXPECT_EQ(answer.payload["Version"], true);
    logic.send(connection, "VersionCheck", {{"Version", "0.9"}});
    answer = only_event(logic.outbox.take(connection));
    EXPECT_EQ(answer.payload["Version"], false);
    // A refused version is answered with the one to update to, which is the fixture's sole
    // accepted version.
    EXPECT_EQ(answer.payload["UpdateVersion"], "1.0.0");
}

TEST_F(DispatcherTest, OnlyTheTokensOwnAccountIsBound) {
    auto player = logic.signed_in("Player");
    auto other = logic.signed_in("Other");
    auto connection = logic.connect();

    struct Attempt {
        const char* why;
        Json payload;
    };
    // Each payload departs from a valid one in a single way, so a bind that slips through points
    // to the check that failed. The last one has the right id but as a JSON number, where the
    // protocol wants text.
    const Attempt attempts[] = {
        {"no token", {{"AccountID", std::to_string(player.id)}, {"Name", "Player"}}},
        {"wrong token", {{"AccountID", std::to_string(player.id)}, {"Name", "Player"}, {"Token", "0123"}}},
        {"another account's id",
         {{"AccountID", std::to_string(other.id)}, {"Name", "Other"}, {"Token", player.token}}},
        {"another player's name",
         {{"AccountID", std::to_string(player.id)}, {"Name", "Other"}, {"Token", player.token}}},
        {"a number for a member",
         {{"AccountID", static_cast<std::int64_t>(player.id)}, {"Name", "Player"}, {"Token", player.token}}},
    };
    for (const auto& attempt : attempts) {
        // Both events can bind a socket, so both must apply the same checks.
        for (auto event : {"USER_CONNECT", "Re_Connect"}) {
            logic.send(connection, event, attempt.payload);
            EXPECT_TRUE(logic.outbox.take(connection).empty()) << attempt.why << " gets no answer";
            EXPECT_FALSE(logic.dispatcher.bound_account(connection)) << attempt.why;
        }
    }
    EXPECT_TRUE(logic.outbox.closed.empty()) << "the socket stays open";

    // Until bound, lobby packets are dropped.
    logic.send(connection, "Money Check", {{"Name", "Player"}, {"AccountID", std::to_string(player.id)}});
    EXPECT_TRUE(logic.outbox.take(connection).empty());

    // Ten refused attempts, five payloads by two events, leave the socket usable: a correct
    // announcement on it still binds.
    logic.announce(connection, player);
    auto answer = only_event(logic.outbox.take(connection));
    EXPECT_EQ(answer.event, "USER_CONNECT");
    EXPECT_EQ(answer.payload["RetCode"], 1);
    EXPECT_EQ(logic.dispatcher.bound_account(connection), player.id);
}

TEST_F(DispatcherTest, ARevokedTokenNoLongerBinds) {
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    // A second sign-in replaces the player's token. The accounts tell the dispatcher through the
    // listener set in the fixture, and it unbinds and closes the socket that was bound with the
    // old token.
    sign_in_now(logic.accounts, player.email, player.password);
    EXPECT_FALSE(logic.dispatcher.bound_account(connection));
    EXPECT_EQ(logic.outbox.closed, std::vector<ConnectionId>{connection});

    // The player still carries the old token here, so even a fresh socket cannot bind with it.
    auto again = logic.connect();
    logic.announce(again, player, "Re_Connect");
    EXPECT_TRUE(logic.outbox.take(again).empty());
    EXPECT_FALSE(logic.dispatcher.bound_account(again));
}

TEST_F(DispatcherTest, AMoneyCheckNamingSomeoneElseIsRefusedWithoutTheirFigures) {
    auto player = logic.signed_in("Player");
    auto other = logic.signed_in("Other");
    auto connection = logic.bind(player);
    // Compared with the whole payload, so a refusal that also carried a balance would fail.
    const Json refused{{"Result", "Refused"}};
    // The id and the name are each tried with the other one correct: both must belong to the bound
    // account.
    logic.send(connection, "Money Check", {{"Name", "Player"}, {"AccountID", std::to_string(other.id)}});
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload, refused);
    logic.send(connection, "Money Check", {{"Name", "Other"}, {"AccountID", std::to_string(player.id)}});
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload, refused);
    logic.send(connection, "Money Check", {{"Name", "Player"}, {"AccountID", std::to_string(player.id)}});
    auto money = only_event(logic.outbox.take(connection));
    EXPECT_EQ(money.event, "Money Check");
    EXPECT_EQ(money.payload["Money"], 10'000'000);
    for (auto member : {"Cash", "Exp", "Point", "Win", "Lose"})
        EXPECT_TRUE(money.payload.contains(member)) << member;
}

TEST_F(DispatcherTest, TableRequestsFromAPlayerNotSeatedAreRefused) {
    // The dispatcher passes on only table events registered by name, so without this step the
    // requests would not be treated as table packets at all.
    for (auto name : table::table_packets())
        logic.dispatcher.register_table_event(name);
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    struct Case {
        const char* event;
        Json refusal;
    };
    // The client waits for these answers, so each refusal keeps the event's own shape with
    // negative values. The rebuy answer still reports the real balance, 10,000,000, since the
    // player has spent nothing.
    const Case cases[] = {
        {"IsChangeRoom", {{"Result", false}, {"RoomKey", ""}, {"BuyInValue", 0}}},
        {"RebuyCheck", {{"Money", 10'000'000}, {"Enable", false}}},
        {"PlayerList", {{"END", true}}},
        {"RoomTableClear", {{"Result", false}, {"BuyIn", 0}, {"Blind", 0}}},
        {"IsTournamentEnd", {{"IsEnd", false}}},
    };
    for (const Case& c : cases) {
        // One payload carries the members for all five events, so that a refusal comes from the
        // missing seat and not from a missing member.
        logic.send(connection, c.event,
                   {{"RoomID", "Free6.1"},
                    {"Name", "Player"},
                    {"Type", "6"},
                    {"Rank", "Free"},
                    {"RoomRank", "Free"},
                    {"MaxMember", "6"},
                    {"Index", "0"}});
        const auto answer = only_event(logic.outbox.take(connection));
        EXPECT_EQ(answer.event, c.event);
        EXPECT_EQ(answer.payload, c.refusal) << c.event;
    }
    // A packet the client does not wait on stays unanswered.
    logic.send(
        connection, "Ready",
        {{"RoomID", "Free6.1"}, {"Name", "Player"}, {"Index", "0"}, {"Participation", "Participation"}});
    EXPECT_TRUE(logic.outbox.take(connection).empty());
}

TEST_F(DispatcherTest, JoinsAreAnsweredEvenWhenRefused) {
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 250'000));
    auto joined = only_event(logic.outbox.take(connection)).payload;
    // The first player in a new room gets seat 0.
    EXPECT_EQ(joined["Room_Index"], 0);
    EXPECT_EQ(joined["User_Chips"], 250'000);
    EXPECT_EQ(joined["Rooms_FastSpeed"], false);
    EXPECT_EQ(joined["Rooms_IsAnte"], true);
    EXPECT_TRUE(joined["Room_ID"].get<std::string>().starts_with("Free6."));
    // The chips are taken from the account on joining, leaving 9,750,000.
    EXPECT_EQ(logic.money_of(player), 10'000'000 - 250'000);

    // Too soon after the previous join.
    logic.clock.advance(std::chrono::milliseconds(500));
    // Half a second is less than the 1000 ms the fixture's room rules ask between joins, so this
    // fails although the request itself is good.
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Room_ID"], "Fail");

    // Two seconds clear the join spacing, here and before each case below, so that every refusal
    // has its own cause.
    logic.clock.advance(std::chrono::seconds(2));
    // The buy-in of 100,000,000 is far above the 9,750,000 left, and this reason has its own
    // answer instead of the plain failure.
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Champion", 100'000'000));
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Room_ID"], "Insufficient_Money");

    logic.clock.advance(std::chrono::seconds(2));
    auto malformed = logic.join_request(player, "Free", 100'000);
    // A join with a member missing is still answered, unlike other malformed packets, which are
    // dropped in silence.
    malformed.erase("RoomRank");
    logic.send(connection, "Join OR Creat", malformed);
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Room_ID"], "Fail");

    logic.clock.advance(std::chrono::seconds(2));
    // With the game closed a join that is otherwise valid must fail too.
    logic.control.open = false;
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Room_ID"], "Fail");
}

TEST_F(DispatcherTest, ProtectedRoomsWantTheirPinAndLimitTries) {
    auto owner = logic.signed_in("Owner");
    auto guest = logic.signed_in("Guest");
    auto owner_connection = logic.bind(owner);
    auto guest_connection = logic.bind(guest);
    auto create = logic.join_request(owner, "Free", 100'000);
    create["Password"] = "2468";
    logic.send(owner_connection, "Join OR Creat", create);
    auto room = only_event(logic.outbox.take(owner_connection)).payload["Room_ID"].get<std::string>();

    // An empty PIN leaves the member out altogether, which tests a request without a password and
    // not one with an empty text.
    auto ask = [&](const std::string& pin) {
        Json request = {{"RoomID", room}};
        if (!pin.empty())
            request["Password"] = pin;
        logic.send(guest_connection, "RequestUserList", request);
        return only_event(logic.outbox.take(guest_connection)).payload;
    };
    EXPECT_EQ(ask("")["result"], "Wrong_Password");
    EXPECT_EQ(ask("1111")["result"], "Wrong_Password");
    // The right PIN works after two wrong tries but does not clear them: the count reached below
    // depends on that.
    auto listed = ask("2468");
    EXPECT_EQ(listed["result"], "Success");
    EXPECT_EQ(listed["userInfoList"][0]["userName"], "Owner");

    auto change = logic.join_request(guest, "Free", 100'000);
    change["RoomID"] = room;
    change["Password"] = "9999";
    logic.send(guest_connection, "ChangeRoom", change);
    EXPECT_EQ(only_event(logic.outbox.take(guest_connection)).payload["Room_ID"], "Wrong_Password");
    // A wrong PIN must leave the guest without a seat, not just answer with the refusal.
    EXPECT_FALSE(logic.rooms.seat_of(guest.id));

    // Five wrong tries a minute; after that even the right PIN is refused until the minute passes.
    ask("1");
    // This is the fifth wrong try: the missing PIN, 1111, 9999, 1 and 2. Listing users and
    // changing rooms therefore share one count, and a way to join that kept its own would give
    // extra guesses.
    ask("2");
    EXPECT_EQ(ask("2468")["result"], "Wrong_Password");
    // One second past the minute, so the earlier tries no longer count and the right PIN is
    // accepted again.
    logic.clock.advance(std::chrono::seconds(61));
    change["Password"] = "2468";
    logic.send(guest_connection, "ChangeRoom", change);
    auto seated = only_event(logic.outbox.take(guest_connection)).payload;
    EXPECT_EQ(seated["Room_ID"], room);
    // The owner holds seat 0, so the guest gets the next one.
    EXPECT_EQ(seated["Room_Index"], 1);

    // An unknown room is answered differently from a wrong PIN.
    logic.send(guest_connection, "RequestUserList", {{"RoomID", "Nowhere6.99"}});
    EXPECT_EQ(only_event(logic.outbox.take(guest_connection)).payload["result"], "Fail");
}

TEST_F(DispatcherTest, RoomsInfoInBothModes) {
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Junior", 1'000'000, "9"));
    // Takes the join's answer out of the way, or the next check would find two events.
    logic.outbox.take(connection);

    // Type 1 asks for the list of rooms and type 0, further down, for the counts per rank.
    logic.send(connection, "RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
    auto list = only_event(logic.outbox.take(connection)).payload;
    ASSERT_EQ(list.size(), 1u) << "the 9-seat room is listed although 6 was asked";
    EXPECT_EQ(list.begin().value()["MaxMember"], 9);

    logic.send(connection, "RoomsInfo", {{"Type", "0"}, {"MaxMember", "9"}});
    // One figure for each of seven ranks; the Junior room is the 1 in the third place.
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Counts"],
              Json::array({0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(DispatcherTest, NoticesAreTheServersOwn) {
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    // Connected but not bound to an account, so the broadcast must pass it by.
    auto unbound = logic.connect();
    logic.dispatcher.broadcast_notice("Maintenance at noon");
    auto notice = only_event(logic.outbox.take(connection));
    EXPECT_EQ(notice.event, "NoticeSend");
    EXPECT_EQ(notice.payload["Msg"], "Maintenance at noon");
    EXPECT_TRUE(logic.outbox.take(unbound).empty());

    // The first packet repeats the notice word for word as a client relay would; the second makes
    // one up.
    logic.send(connection, "NoticeSend", {{"Msg", "Maintenance at noon"}});
    logic.send(connection, "NoticeSend", {{"Msg", "Free money for all"}});
    // Looks at the whole outbox and not at one connection, so a notice sent to anybody would be
    // caught.
    EXPECT_TRUE(logic.outbox.sent.empty()) << "neither the relay nor a forged notice is broadcast";
}

// "SendMessage" reaches the addressee once for each mail the sender's account has just sent it,
// and never on a socket's word alone.
TEST_F(DispatcherTest, MailAlertsOnlyForMailJustSent) {
    auto sender = logic.signed_in("Sender");
    auto addressee = logic.signed_in("Addressee");
    auto bystander = logic.signed_in("Bystander");
    auto from = logic.bind(sender);
    auto to = logic.bind(addressee);
    auto beside = logic.bind(bystander);
    // Returns how many alerts reached the addressee and the bystander together, so an alert
    // delivered to the wrong one of them is counted too. Both are emptied on every call, so counts
    // do not carry over.
    const auto alerts = [&](ConnectionId connection, const std::string& name, int times) {
        for (int i = 0; i < times; ++i)
            logic.send(connection, "SendMessage", {{"Name", name}});
        return logic.outbox.take(to).size() + logic.outbox.take(beside).size();
    };

    EXPECT_EQ(alerts(from, "Addressee", 1), 0u) << "no mail was sent";
    // The alert is tied to the sending account: the sender gains nothing from this mail, while the
    // bystander may announce it once.
    logic.dispatcher.mail_sent(bystander.id, addressee.id);
    EXPECT_EQ(alerts(from, "Addressee", 1), 0u) << "the mail was another account's";
    EXPECT_EQ(alerts(beside, "Addressee", 2), 1u) << "once for the one mail";

    logic.dispatcher.mail_sent(sender.id, addressee.id);
    logic.dispatcher.mail_sent(sender.id, addressee.id);
    // Two alerts are now open, both for the addressee. Naming another player delivers nothing and
    // does not use them up.
    EXPECT_EQ(alerts(from, "Bystander", 1), 0u) << "mailed to someone else";
    // Three relays against two mails: the first two get through and the third finds none left.
    EXPECT_EQ(alerts(from, "Addressee", 3), 2u) << "once a mail";
    EXPECT_EQ(alerts(from, "Nobody", 1), 0u);

    logic.dispatcher.mail_sent(sender.id, addressee.id);
    // An alert not relayed within a minute lapses, so this one cannot be used later.
    logic.clock.advance(std::chrono::seconds(61));
    EXPECT_EQ(alerts(from, "Addressee", 1), 0u) << "a relay a minute late";

    logic.dispatcher.mail_sent(sender.id, addressee.id);
    logic.send(from, "SendMessage", {{"Name", "Addressee"}});
    // The packet named the addressee, but what arrives names the sender, taken from the bound
    // account and not from the client's words.
    EXPECT_EQ(only_event(logic.outbox.take(to)).payload, (Json{{"Name", "Sender"}}));
}

TEST_F(DispatcherTest, RenamesOnlyWhenTheStoreHasTheName) {
    auto sender = logic.signed_in("Sender");
    auto from = logic.bind(sender);
    // A rename the store does not know is refused; one it does is followed.
    logic.send(from, "Socket_Players_Name_Change", {{"PrevName", "Sender"}, {"Name", "Renamed"}});
    // The rename has no answer of its own, so its effect is seen through a money check, which
    // requires the name the dispatcher holds for the socket.
    logic.send(from, "Money Check", {{"Name", "Renamed"}, {"AccountID", std::to_string(sender.id)}});
    EXPECT_EQ(only_event(logic.outbox.take(from)).payload, Json({{"Result", "Refused"}}));
    // Changes the name in the store directly, as a finished rename would, and the very same packet
    // is then followed.
    logic.store->set_player_name(sender.id, "Renamed");
    logic.send(from, "Socket_Players_Name_Change", {{"PrevName", "Sender"}, {"Name", "Renamed"}});
    logic.send(from, "Money Check", {{"Name", "Renamed"}, {"AccountID", std::to_string(sender.id)}});
    EXPECT_EQ(only_event(logic.outbox.take(from)).event, "Money Check");
}

TEST_F(DispatcherTest, MalformedAndFloodingPacketsAreDroppedWithoutHarm) {
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    // From outside in: no arguments, an empty list, list items that are not objects, an object
    // with a nested value, and a text of 5000 characters. None may throw or be answered.
    const Json bad_args[] = {
        Json(),
        Json::array(),
        Json::array({1}),
        Json::array({"text"}),
        Json::array({Json::array({1, 2})}),
        Json::array({{{"RoomID", {{"nested", true}}}}}),
        Json::array({{{"RoomID", std::string(5000, 'x')}}}),
    };
    // Seven shapes by six events make 42 packets, which stays under the 60 a second, so they are
    // dropped for their form and not for their number.
    for (const auto& args : bad_args)
        for (auto event :
             {"RoomsInfo", "RequestUserList", "Money Check", "Betting", "USER_CONNECT", "VersionCheck"})
            logic.dispatcher.on_event(connection, event, args);
    EXPECT_TRUE(logic.outbox.take(connection).empty());

    // Moves into a new second, so that the packets above do not count against the hundred below.
    logic.clock.advance(std::chrono::seconds(1));
    int answered = 0;
    for (int i = 0; i < 100; ++i) {
        logic.send(connection, "RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
        answered += static_cast<int>(logic.outbox.take(connection).size());
    }
    // The clock stands still during the loop, so 60 are answered and the other 40 dropped.
    EXPECT_EQ(answered, 60) << "60 packets a second in this fixture";
    // Going on within the same second ends in a close. The comparison also requires that the
    // connection is closed once, not again for each further packet.
    for (int i = 0; i < 200; ++i)
        logic.send(connection, "RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
    EXPECT_EQ(logic.outbox.closed, std::vector<ConnectionId>{connection}) << "a flood closes the connection";
}

TEST_F(DispatcherTest, TableEventsActOnlyOnTheSocketsOwnSeat) {
    // A room play that only notes which seat and event reach it, so whatever the dispatcher lets
    // through can be counted. The other methods give the least the room needs to seat players.
    struct Recorder final : RoomPlay {
        // The registry creates and owns the play, so it writes to a list of the test's own, set by
        // the factory below.
        std::vector<std::pair<int, std::string>>* events = nullptr;
        void seat_player(const SeatedPlayer&) override {}
        LeftSeat unseat_player(int) override { return {}; }
        void socket_changed(int, SocketState) override {}
        void handle_table_event(int seat, std::string_view event, const Json&) override {
            // Copies the name, since the view need not outlive the call.
            events->emplace_back(seat, std::string(event));
        }
        std::vector<RoomEvent> answer_watcher(std::string_view) override { return {}; }
        void advance(SteadyTime) override {}
        std::vector<std::pair<int, std::int64_t>> close_room() override { return {}; }
        std::optional<std::int64_t> stack_of(int) const override { return 0; }
    };
    // Declared before the registry, so it outlives the plays that point to it.
    std::vector<std::pair<int, std::string>> events;
    // A registry and dispatcher of the test's own, because the fixture's were built before this
    // factory existed. Store, accounts, outbox and clock are shared with the fixture, but its
    // dispatcher knows nothing of these sockets.
    RoomRegistry rooms(
        *logic.store, logic.outbox, logic.clock,
        [&](RoomHost&) {
            auto play = std::make_unique<Recorder>();
            play->events = &events;
            return play;
        },
        GameLogic::room_rules(), logic.control);
    Dispatcher dispatcher(GameLogic::session_settings(), logic.accounts, rooms, logic.outbox, logic.clock,
                          logic.control);
    dispatcher.register_table_event("Betting");
    dispatcher.register_table_event("IsChangeRoom");
    dispatcher.register_table_event("Tournament_Info"); // not a table packet: refused

    auto a = logic.signed_in("A");
    auto b = logic.signed_in("B");
    auto send = [&](ConnectionId c, const std::string& e, const Json& p) {
        dispatcher.on_event(c, e, Json::array({p}));
    };
    auto bind = [&](ConnectionId c, const DemoAccount& who) {
        dispatcher.on_connected(c);
        send(c, "USER_CONNECT",
             {{"AccountID", std::to_string(who.id)}, {"Name", who.name}, {"Token", who.token}});
        send(c, "Join OR Creat", logic.join_request(who, "Free", 100'000));
        // The outbox holds the greeting, the bind answer and the join answer in that order, so the
        // room is read from the last one.
        return logic.outbox.take(c).back().payload["Room_ID"].get<std::string>();
    };
    auto room = bind(1, a);
    // The same request puts B into A's room, at seat 1.
    bind(2, b);

    // Builds a complete bet by A; each case then spoils one thing, so the dispatcher has a single
    // reason to refuse it.
    auto betting = [&](const std::string& room_id, const std::string& index) {
        return Json{{"RoomID", room_id}, {"Money", "0"},          {"AccountID", std::to_string(a.id)},
                    {"Index", index},    {"BettingType", "Call"}, {"BettingMoney", "0"}};
    };
    send(1, "Betting", betting(room, "1"));        // B's seat
    send(1, "Betting", betting("Free6.999", "0")); // another room
    auto no_type = betting(room, "0");
    no_type.erase("BettingType");
    send(1, "Betting", no_type);
    EXPECT_TRUE(events.empty());
    auto number_type = betting(room, "0");
    // The right member with a JSON number in place of text counts as malformed.
    number_type["BettingMoney"] = 0;
    send(1, "Betting", number_type);
    send(1, "Ready", {{"RoomID", room}, {"Name", "A"}, {"Index", "0"}, {"Participation", "Participation"}});
    send(1, "Tournament_Info", {{"Index", "17"}});
    EXPECT_TRUE(events.empty()) << "a malformed packet, one no play registered, one no server reads";
    send(1, "Betting", betting(room, "0"));
    // A packet about the room, not a seat.
    send(1, "IsChangeRoom",
         {{"RoomID", room}, {"Type", "6"}, {"Rank", "Free"}, {"MaxMember", "6"}, {"Name", "A"}});
    // Exactly the two valid packets, in the order sent. The second has no index, so its seat 0
    // comes from the socket's own place in the room.
    EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{0, "Betting"}, {0, "IsChangeRoom"}}));
    // Connection 3 was not announced to this dispatcher, and the otherwise valid bet must not be
    // credited to A.
    send(3, "Betting", betting(room, "0"));
    EXPECT_EQ(events.size(), 2u) << "an unknown connection acts on nothing";
}

} // namespace
} // namespace holdem::server::testing
