// Who a hand belongs to when players leave and others take their seats, what a request from the
// wrong sender gets, and the money a second sign-in answers: against the real server.

#include "common/protocol/event_names.h"
#include "tests/e2e_hand/e2e_fixture.h"
#include "tests/e2e_hand/hand_trace.h"
#include "tests/e2e_hand/members.h"

#include <algorithm>
#include <thread>

namespace holdem::e2e {
namespace {

namespace event = protocol::event;

// Stacks in the order of the players, all different so that a mix-up between seats shows.
const std::vector<Chips> four_stacks = {500'000, 600'000, 700'000, 800'000};

// Searches the serialised payload, so a card is found at any depth and under any member name. The
// quotes around it make it match a whole string and not part of a longer one. The cards must not
// be empty, as an empty one would match any empty string.
bool mentions_any(const Json& payload, const HoleCards& cards) {
    const std::string dumped = payload.dump();
    return std::any_of(cards.begin(), cards.end(), [&dumped](const std::string& card) {
        return dumped.find('"' + card + '"') != std::string::npos;
    });
}

// Gives endings.size() when nothing matches. The callers use the result as an index into players,
// so they first assert that exactly one player left.
std::size_t index_of(const std::vector<Ending>& endings, Ending ending) {
    return static_cast<std::size_t>(std::find(endings.begin(), endings.end(), ending) - endings.begin());
}

// The hands of a history as the user number of the asker's own cards finds them.
HoleCards own_cards(const Json& game_log, const std::string& account_id) {
    // The fallbacks turn a missing UserHandCard or a missing account into an empty array, which
    // the size check below then rejects.
    const Json cards = game_log.value("UserHandCard", Json::object()).value(account_id, Json::array());
    // Anything but two strings gives the default value, whose cards are empty. The check that
    // folded cards stay hidden relies on this, as it then holds for absent cards as well as for
    // blank ones.
    if (cards.size() != 2 || !cards[0].is_string() || !cards[1].is_string())
        return {};
    return {cards[0].get<std::string>(), cards[1].get<std::string>()};
}

using SeatsEndToEnd = ServerTest;

TEST_F(SeatsEndToEnd, ALeaverWhoseFoldClosesTheRiverEndsTheHandInTheShowdownAndKeepsItInItsHistory) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*server, players));
    ASSERT_TRUE(seat_all(players, slow_table, four_stacks));
    const auto endings = play_all(players, {HandPlan::LeaveClosingTheRiver});
    ASSERT_EQ(std::count(endings.begin(), endings.end(), Ending::Left), 1);
    const std::size_t leaver = index_of(endings, Ending::Left);
    // Events name a player by seat while histories name it by account id, so the leaver is kept
    // both as an index into players and as a seat.
    const int gone = players[leaver]->seat();
    // Taken from the leaver's own events, as the reference for what its history must show. at()
    // throws if it saw no hand, which fails the test.
    const auto leaver_cards = dealt_cards(split_hands(players[leaver]->received()).hands.at(0));
    ASSERT_TRUE(leaver_cards);

    for (std::size_t p = 0; p < players.size(); ++p) {
        SCOPED_TRACE(players[p]->account().name);
        ASSERT_TRUE(players[p]->errors().empty()) << players[p]->errors().front() << "\n"
                                                  << server->log_text();
        const Json history = players[p]->history();
        // One hand was played, so each player, the leaver included, must have exactly one entry.
        ASSERT_TRUE(history.is_array() && history.size() == 1) << history.dump();
        const Json& log = history[0].at("GameLog");
        // account_id() is text while Index is compared in its serialised form: the number 7
        // serialises as 7 and matches, whereas the string would keep its quotes and fail.
        EXPECT_EQ(log.value("Index", Json()).dump(), players[p]->account_id());
        // Holds for everyone's copy: the leaver's entry must exist even where its cards are not
        // shown.
        EXPECT_TRUE(log.value("UserHandCard", Json::object()).contains(players[leaver]->account_id()));
        if (p == leaver) {
            EXPECT_EQ(own_cards(log, players[p]->account_id()), *leaver_cards);
            // Result is the net of the hand. Limping cost the leaver one big blind, so it is minus
            // that amount; the fallback of 0 makes a missing entry fail.
            EXPECT_EQ(log.value("Result", Json::object()).value(players[p]->account_id(), Chips{0}),
                      -slow_table.big_blind)
                << "it limped and left";
            // The remaining checks are about how the hand ended for those who stayed at the table.
            continue;
        }
        EXPECT_TRUE(own_cards(log, players[leaver]->account_id())[0].empty()) << "folded cards stay hidden";
        const auto hand = split_hands(players[p]->received()).hands.at(0);
        const auto end = hand_end(hand);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->name, "GameEnd");
        // The closing event carries the last action too, and this must be the leaver's fold.
        EXPECT_EQ(seat_number(end->payload, "PlayerIndex"), gone);
        EXPECT_EQ(text(end->payload, "playerbet"), "FOLD");
        EXPECT_TRUE(end->payload.contains("MPSP_Data")) << end->payload.dump();
        const Json shown = end->payload.value("PlayersCard", Json::object());
        // Cards are keyed by seat. Of four players the three who stayed are shown, so the size is
        // 3 and the vacated seat is not among them.
        EXPECT_EQ(shown.size(), players.size() - 1) << shown.dump();
        EXPECT_FALSE(shown.contains(std::to_string(gone)));
        // A DisConnect that carries WinnerIndex does not count here; the leave must have been
        // announced as a plain one, apart from the event that ends the hand.
        const bool left_first = std::any_of(hand.begin(), hand.end(), [gone](const Received& e) {
            return e.name == event::DisConnect && seat_number(e.payload, "Index") == gone &&
                   !e.payload.contains("WinnerIndex");
        });
        EXPECT_TRUE(left_first) << "the table hears the leave before the showdown";
    }
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

TEST_F(SeatsEndToEnd, ANewcomerInAVacatedSeatGetsNoEarlierCardsNorHandsAndWithTPostsAndIsDealtTheNextHand) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*server, players));
    // Copied so that it can grow together with players: seat_all gets six players and six stacks,
    // in the same order.
    std::vector<Chips> stacks = four_stacks;
    for (std::size_t a = 0; a < 2; ++a) {
        players.push_back(enter(*server, other_accounts()[a]));
        ASSERT_TRUE(players.back());
        stacks.push_back(500'000);
    }
    // The table has to be full, as only then is the leaver's seat the one place a newcomer can
    // get.
    ASSERT_TRUE(seat_all(players, slow_table, stacks)) << "six players fill the table";

    // The flop's first player leaves; the others hold the hand still until the newcomer sat down.
    const std::vector<HandPlan> plans = {HandPlan::LeaveOnTheFlop, HandPlan::RaiseToShowdown};
    const auto endings = play_all(players, plans);
    ASSERT_EQ(std::count(endings.begin(), endings.end(), Ending::Left), 1);
    const std::size_t leaver = index_of(endings, Ending::Left);
    const int vacated = players[leaver]->seat();
    const auto leaver_cards = dealt_cards(split_hands(players[leaver]->received()).hands.at(0));
    ASSERT_TRUE(leaver_cards);

    auto newcomer = enter(*server, other_accounts()[2]);
    ASSERT_TRUE(newcomer);
    ASSERT_FALSE(newcomer->join(slow_table, 500'000));
    // Without the same room and the same seat, the checks for leaked cards below would prove
    // nothing.
    ASSERT_EQ(newcomer->room_id(), players.front()->room_id());
    ASSERT_EQ(newcomer->seat(), vacated) << "the only free seat";
    const std::string room = newcomer->room_id();
    const std::string seat = std::to_string(vacated);
    const auto cards =
        newcomer->ask(event::CardSetting, {{"RoomID", room}, {"Index", seat}}, event::CardSetting);
    ASSERT_TRUE(cards);
    // The fallback is true, so a reply without IsPlay fails instead of passing for a player who is
    // not in the hand.
    EXPECT_EQ(cards->value("IsPlay", true), false) << cards->dump();
    EXPECT_FALSE(mentions_any(*cards, *leaver_cards)) << cards->dump();
    // A run-out's rank request is not answered to a seat not dealt in; the snapshot that follows
    // it bounds the wait.
    newcomer->send(event::RankView, {{"RoomID", room}, {"RoundState", "1"}, {"Index", seat}});
    const auto snapshot =
        newcomer->ask(event::PlayerList, {{"RoomID", room}, {"Index", seat}}, event::RoomSetting);
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(mentions_any(*snapshot, *leaver_cards)) << snapshot->dump();
    // Sent while the others still hold the hand, so the request is in before the next blinds are
    // set. The check of PBlind further down depends on that.
    const auto request = newcomer->ask(
        event::BigBlindRequest, {{"Index", seat}, {"Name", newcomer->account().name}, {"Request", "T"}},
        event::BigBlindRequest);
    ASSERT_TRUE(request);

    // The rest of the hand is played out and a second one follows, the newcomer in it.
    std::vector<std::size_t> staying;
    // Indexes are collected and not players, since the leaver must stay in the list: its events
    // and history are read again later.
    for (std::size_t p = 0; p < players.size(); ++p)
        if (p != leaver)
            staying.push_back(p);
    // Each player needs its own thread, because a hand goes on only when everybody answers; played
    // one after another, the first would wait for actions the others have not yet made.
    std::vector<std::thread> threads;
    // The index is captured by value as it changes with each turn of the loop. The rest is
    // captured by reference, which holds because all threads are joined before those variables go
    // out of scope.
    for (std::size_t p : staying)
        threads.emplace_back([&, p] {
            // Two plans for those who stayed, the rest of the current hand and the next one; the
            // newcomer below gets a single plan, as it is dealt only into the next.
            players[p]->resume({HandPlan::RaiseToShowdown, HandPlan::RaiseToShowdown}, play_limit);
        });
    threads.emplace_back([&] { newcomer->play({HandPlan::RaiseToShowdown}, play_limit); });
    // Errors and received events are read only after this, when no thread is adding to them any
    // more.
    for (auto& thread : threads)
        thread.join();
    for (std::size_t p : staying)
        ASSERT_TRUE(players[p]->errors().empty())
            << players[p]->account().name << ": " << players[p]->errors().front() << "\n"
            << server->log_text();
    ASSERT_TRUE(newcomer->errors().empty()) << newcomer->errors().front() << "\n" << server->log_text();

    const Trace seen = split_hands(newcomer->received());
    // Covers everything the newcomer heard while the leaver's hand was still running, not just the
    // three answers checked above.
    for (const Received& e : seen.before_first_hand)
        EXPECT_FALSE(mentions_any(e.payload, *leaver_cards)) << e.name << e.payload.dump();
    // The hand that was under way when it sat down must not count as one of its own.
    ASSERT_EQ(seen.hands.size(), 1u);
    const auto& next = seen.hands[0];
    const auto blinds =
        std::find_if(next.begin(), next.end(), [](const Received& e) { return e.name == "Set Blind"; });
    ASSERT_NE(blinds, next.end());
    // PBlind lists seats as numbers. The newcomer's must be there exactly once, which shows that
    // its request with T was taken up.
    const Json posted = blinds->payload.value("PBlind", Json::array());
    EXPECT_EQ(std::count(posted.begin(), posted.end(), Json(vacated)), 1) << blinds->payload.dump();
    const auto newcomer_cards = dealt_cards(next);
    ASSERT_TRUE(newcomer_cards) << "dealt into the next hand";
    const auto end = hand_end(next);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->name, "GameEnd");

    // Each history holds the hands its account was dealt: the leaver the first, the newcomer the second.
    const Json leaver_history = players[leaver]->history();
    ASSERT_TRUE(leaver_history.is_array() && leaver_history.size() == 1) << leaver_history.dump();
    EXPECT_EQ(own_cards(leaver_history[0].at("GameLog"), players[leaver]->account_id()), *leaver_cards);
    // The leaver had put in three big blinds when it left on the flop, so its net result is minus
    // three.
    EXPECT_EQ(leaver_history[0]
                  .at("GameLog")
                  .value("Result", Json::object())
                  .value(players[leaver]->account_id(), Chips{0}),
              -3 * slow_table.big_blind);
    const Json newcomer_history = newcomer->history();
    ASSERT_TRUE(newcomer_history.is_array() && newcomer_history.size() == 1) << newcomer_history.dump();
    EXPECT_EQ(own_cards(newcomer_history[0].at("GameLog"), newcomer->account_id()), *newcomer_cards);
    // Seat and room are the same as the leaver's, so this shows that the history goes by account
    // and hand, not by seat.
    EXPECT_FALSE(newcomer_history[0]
                     .at("GameLog")
                     .value("UserHandCard", Json::object())
                     .contains(players[leaver]->account_id()));
    // A player who stayed took part in both hands and therefore has two entries.
    EXPECT_EQ(players[staying.front()]->history().size(), 2u);
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

// One row of the table below: a request, the event that must answer it and the exact payload
// expected.
struct Refusal {
    const char* packet;
    std::vector<std::pair<std::string, std::string>> values; // "ROOM", "NAME", "ID" filled in
    const char* answer;
    Json expected; // "MONEY" filled in
};

// Each request is answered under its own name. For PlayerList that tells a refusal from the normal
// case, where a seated player gets a RoomSetting instead.
std::vector<Refusal> refusals() {
    return {
        {event::IsChangeRoom,
         {{"RoomID", "ROOM"}, {"Type", "6"}, {"Rank", "Beginner"}, {"MaxMember", "6"}, {"Name", "NAME"}},
         event::IsChangeRoom,
         {{"Result", false}, {"RoomKey", ""}, {"BuyInValue", 0}}},
        {event::RebuyCheck, {{"Name", "NAME"}}, event::RebuyCheck, {{"Money", "MONEY"}, {"Enable", false}}},
        {event::PlayerList, {{"RoomID", "ROOM"}, {"Index", "0"}}, event::PlayerList, {{"END", true}}},
        {event::RoomTableClear,
         {{"RoomID", "ROOM"}},
         event::RoomTableClear,
         {{"Result", false}, {"BuyIn", 0}, {"Blind", 0}}},
        {event::IsTournamentEnd,
         {{"RoomID", "ROOM"}, {"Name", "NAME"}, {"Type", "6"}, {"RoomRank", "Beginner"}},
         event::IsTournamentEnd,
         {{"IsEnd", false}}},
    };
}

TEST_F(SeatsEndToEnd, RequestsFromTheWrongSenderGetTheirDocumentedRefusals) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*server, players));
    // Only the first player sits down, which gives the two kinds of wrong sender: one without a
    // seat and one with a seat elsewhere.
    ASSERT_FALSE(players[0]->join(slow_table, 500'000));
    TablePlayer& seated = *players[0];
    TablePlayer& standing = *players[1];
    const Chips standing_money = standing.money().value_or(-1);

    // Standing, it names the table's room; seated, a room it is not in.
    struct Sender {
        TablePlayer& player;
        std::string room;
        const char* as;
    };
    // Appending a digit to the seated player's room gives a name that differs from its own: a room
    // 12 would become 129.
    for (const Sender& sender : {Sender{standing, seated.room_id(), "not seated"},
                                 Sender{seated, seated.room_id() + "9", "naming another room"}}) {
        const Chips money = sender.player.money().value_or(-1);
        for (const Refusal& refusal : refusals()) {
            SCOPED_TRACE(std::string(refusal.packet) + ", " + sender.as);
            auto values = refusal.values;
            // Has to be worked out before the placeholders are replaced, as afterwards no value
            // reads ROOM any more.
            const bool names_a_room =
                std::any_of(values.begin(), values.end(), [](const auto& v) { return v.second == "ROOM"; });
            // Leaves out RebuyCheck, the one row without a room, so the standing player goes
            // through five requests and the seated one through four.
            if (&sender.player == &seated && !names_a_room)
                continue; // seated and naming no room: not a refusal

            // Works on a copy of the row's values.
            for (auto& [member, value] : values) {
                if (value == "ROOM")
                    value = sender.room;
                if (value == "NAME")
                    value = sender.player.account().name;
            }
            // Only the RebuyCheck row has a Money member; its placeholder becomes the sender's own
            // balance, as a number.
            Json expected = refusal.expected;
            if (expected.contains("Money"))
                expected["Money"] = money;
            const auto answer = sender.player.ask(refusal.packet, values, refusal.answer);
            ASSERT_TRUE(answer) << "no answer\n" << server->log_text();
            // Compares the whole payload, so an additional member in a refusal fails as well.
            EXPECT_EQ(*answer, expected);
        }
    }
    // "RebuyCheck" naming another account is refused with the sender's own figure.
    const Chips seated_money = seated.money().value_or(-1);
    // The two balances must differ, or the answer could not show whose money it gives.
    ASSERT_NE(seated_money, standing_money);
    const auto rebuy = seated.ask(event::RebuyCheck, {{"Name", standing.account().name}}, event::RebuyCheck);
    ASSERT_TRUE(rebuy);
    EXPECT_EQ(*rebuy, Json({{"Money", seated_money}, {"Enable", false}}));

    const auto other = seated.ask(event::Money_Check,
                                  {{"Name", standing.account().name}, {"AccountID", standing.account_id()}},
                                  event::Money_Check);
    ASSERT_TRUE(other);
    // The refusal consists of Result alone, so it gives away no figure of the other account.
    EXPECT_EQ(*other, Json({{"Result", "Refused"}}));
    EXPECT_TRUE(seated.errors().empty() && standing.errors().empty());
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

TEST_F(SeatsEndToEnd, ASecondSignInWhileSeatedAnswersTheMoneyAfterTheStackWentBack) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*server, players));
    std::vector<Chips> money_before;
    for (auto& player : players)
        money_before.push_back(player->money().value_or(-1));
    ASSERT_TRUE(seat_all(players, slow_table, four_stacks));
    // Starts as the stacks brought to the table; check_chips then follows the hand through and
    // leaves the stacks after it, which the expected money below is built on.
    std::map<int, Chips> stacks;
    for (auto& player : players)
        stacks[player->seat()] = player->joined_stack();
    play_all(players, {HandPlan::RaiseToShowdown});
    for (auto& player : players)
        ASSERT_TRUE(player->errors().empty()) << player->errors().front() << "\n" << server->log_text();
    const auto chips = check_chips(split_hands(players[0]->received()).hands.at(0), stacks);
    ASSERT_TRUE(chips.empty()) << chips.front();

    std::vector<Chips> answered;
    for (std::size_t p = 0; p < players.size(); ++p) {
        // An account that had 2'000'000, sat down with 500'000 and held 650'000 after the hand
        // must show 1'500'000 + 650'000 = 2'150'000.
        const Chips expected = money_before[p] - players[p]->joined_stack() + stacks[players[p]->seat()];
        EXPECT_EQ(players[p]->sign_in_elsewhere(), expected) << players[p]->account().name;
        // Enters once more to read the balance separately, so the figure in the sign-in answer is
        // not the only evidence.
        auto again = enter(*server, players[p]->account());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->money(), expected) << "the answer said what the account holds";
        answered.push_back(expected);
    }
    // The expected figures must add up to the starting money, which shows that the traced hand
    // neither made nor lost chips.
    EXPECT_EQ(total(answered), total(money_before));
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

} // namespace
} // namespace holdem::e2e
