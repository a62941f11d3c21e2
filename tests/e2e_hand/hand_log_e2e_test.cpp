// The hand history against the real server: every hand an account was dealt, newest first, as the
// asker may see it (its own cards always, another's only when shown at the showdown), with the
// client's time and line shapes, and the same after the server process is restarted.

#include "tests/e2e_hand/e2e_fixture.h"
#include "tests/e2e_hand/hand_trace.h"
#include "tests/e2e_hand/members.h"

#include <cctype>
#include <set>
#include <sstream>

namespace holdem::e2e {
namespace {

// The order matters: the test matches history rows to hands by position. The mix supplies both
// hands that reach a showdown and hands in which cards stay hidden.
const std::vector<HandPlan> plans = {HandPlan::RaiseToShowdown, HandPlan::FoldToARaise,
                                     HandPlan::FoldOnTheFlop};

// "2027-01-15T17:00:00+09:00": ISO 8601 with an offset, no space.
bool iso8601_with_offset(const std::string& time) {
    // In the shape a "d" stands for any digit and "+" for either sign of the offset; other
    // characters must match exactly. The equal-length check above the loop keeps both indexes in
    // range.
    const std::string shape = "dddd-dd-ddTdd:dd:dd+dd:dd";
    if (time.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool fits = shape[i] == 'd'   ? std::isdigit(static_cast<unsigned char>(time[i])) != 0
                          : shape[i] == '+' ? time[i] == '+' || time[i] == '-'
                                            : time[i] == shape[i];
        if (!fits)
            return false;
    }
    return true;
}

HoleCards cards_of(const Json& game_log, const std::string& user) {
    // An absent account or member falls back to an empty array, so anything but exactly two
    // strings ends in empty hole cards, which compare unequal to really dealt ones.
    const Json cards = game_log.value("UserHandCard", Json::object()).value(user, Json::array());
    if (cards.size() != 2 || !cards[0].is_string() || !cards[1].is_string())
        return {};
    return {cards[0].get<std::string>(), cards[1].get<std::string>()};
}

// Every card name in the answer: members' strings and the words of its lines.
std::set<std::string> words_of(const Json& value) {
    // Descends through arrays and objects, looking at values and not at member names. Splitting at
    // white space lets a card be found inside a history line as well as in a member of its own.
    std::set<std::string> words;
    if (value.is_string()) {
        std::istringstream line(value.get<std::string>());
        for (std::string word; line >> word;)
            words.insert(word);
    }
    for (const auto& element : value.is_structured() ? value : Json::array())
        words.merge(words_of(element));
    return words;
}

using HandLogEndToEnd = ServerTest;

TEST_F(HandLogEndToEnd, EachAccountsHistoryShowsWhatItMaySeeNewestFirstAlsoAfterARestart) {
    std::vector<Json> histories;
    std::vector<std::string> ids;
    // Count the comparisons made of each kind, so that the test cannot pass without having seen
    // both.
    int shown_hands = 0;
    int hidden_hands = 0;
    {
        auto server = start_server();
        ASSERT_TRUE(server->listening()) << server->log_text();
        Players players;
        ASSERT_TRUE(enter_all(*server, players));
        ASSERT_TRUE(seat_all(players, free_table, requested_stacks));
        play_all(players, plans);
        std::map<int, std::string> id_of_seat;
        std::map<std::string, std::vector<HoleCards>> dealt; // by account, hand by hand
        std::set<std::string> nicknames;
        std::vector<Trace> traces;
        for (auto& player : players) {
            ASSERT_TRUE(player->errors().empty()) << player->errors().front() << "\n" << server->log_text();
            ids.push_back(player->account_id());
            id_of_seat[player->seat()] = player->account_id();
            nicknames.insert(player->account().name);
            traces.push_back(split_hands(player->received()));
            // Later code indexes hands by plan number, so the count has to match before going on.
            ASSERT_EQ(traces.back().hands.size(), plans.size());
            for (const auto& hand : traces.back().hands)
                dealt[player->account_id()].push_back(dealt_cards(hand).value_or(HoleCards{}));
        }

        for (std::size_t p = 0; p < players.size(); ++p) {
            SCOPED_TRACE(players[p]->account().name);
            const Json history = players[p]->history();
            ASSERT_TRUE(history.is_array() && history.size() == plans.size()) << history.dump();
            for (std::size_t k = 0; k < history.size(); ++k) {
                SCOPED_TRACE("row " + std::to_string(k));
                // With three plans, row 0 is hand 2 and row 2 is hand 0.
                const std::size_t h = plans.size() - 1 - k; // newest first
                const Json& log = history[k].at("GameLog");
                if (k > 0) {
                    // Keys must fall strictly from row to row, which also rules out a hand listed
                    // twice.
                    EXPECT_LT(history[k]["Primary_key"], history[k - 1]["Primary_key"]);
                }
                EXPECT_EQ(log.value("Index", Json()).dump(), ids[p]);
                EXPECT_EQ(cards_of(log, ids[p]), dealt[ids[p]][h]) << "the own cards always";
                const std::string time = log.value("Time", "");
                EXPECT_TRUE(iso8601_with_offset(time)) << time;

                // Another's cards only when the showdown showed them; a folded hand nowhere at all.
                const auto end = hand_end(traces[p].hands[h]);
                ASSERT_TRUE(end);
                std::set<std::string> shown;
                // A hand won by a fold has no such member; the set then stays empty and every
                // other account's cards must be hidden.
                const Json players_card = end->payload.value("PlayersCard", Json::object());
                // The showdown is keyed by seat but the history by account id, so seats are
                // translated here.
                for (const auto& [seat, cards] : players_card.items())
                    shown.insert(id_of_seat.at(std::stoi(seat)));
                const std::set<std::string> words = words_of(log);
                for (const auto& other : ids) {
                    if (other == ids[p])
                        continue;
                    if (shown.contains(other)) {
                        EXPECT_EQ(cards_of(log, other), dealt[other][h]) << other << " was shown";
                        ++shown_hands;
                        continue;
                    }
                    // A hidden hand is present as an empty array, not left out.
                    EXPECT_EQ(log["UserHandCard"][other], Json::array()) << other;
                    ++hidden_hands;
                    // Searching the whole entry catches a folded card that leaks through a detail
                    // line. Cards of one deck are unique, so the board or a shown hand cannot hold
                    // the same name.
                    for (const auto& card : dealt[other][h])
                        EXPECT_FALSE(words.contains(card))
                            << other << "'s folded " << card << " in " << log.dump();
                }

                // Lines as the client splits them: whole with "******", "Winner" or "END", else led by a
                // nickname.
                ASSERT_TRUE(log.contains("Detail"));
                EXPECT_EQ(log["Detail"].back(), "END");
                for (const auto& element : log["Detail"]) {
                    const std::string line = element.get<std::string>();
                    // Mirrors the three markers that make a line stand whole; any other line must
                    // start with a known nickname up to its first space.
                    const bool whole = line.find("******") != std::string::npos ||
                                       line.find("Winner") != std::string::npos ||
                                       line.find("END") != std::string::npos;
                    if (!whole) {
                        EXPECT_TRUE(nicknames.contains(line.substr(0, line.find(' ')))) << line;
                    }
                }
            }
            histories.push_back(history);
        }
        EXPECT_GT(shown_hands, 0);
        EXPECT_GT(hidden_hands, 0);
        // Stopped while the players are still connected; the exit status must be zero before the
        // data is read again.
        EXPECT_EQ(server->stop(), 0);
    }

    // The first server and its players went out of scope with the block above, so this one has the
    // folder to itself and can answer only from what was stored there.
    auto restarted = start_server();
    ASSERT_TRUE(restarted->listening()) << restarted->log_text();
    for (std::size_t p = 0; p < seed_accounts().size(); ++p) {
        SCOPED_TRACE(seed_accounts()[p].name);
        const auto player = enter(*restarted, seed_accounts()[p]);
        ASSERT_TRUE(player);
        // Compares the complete JSON, so keys, times and detail lines must all survive the
        // restart.
        EXPECT_EQ(player->history(), histories[p]) << "kept in the store";
    }
}

} // namespace
} // namespace holdem::e2e
