/*
 * Cuts the events one player received into hands and checks them against the rules of the game:
 * order of events, visibility of cards and conservation of chips. Each check walks a hand once,
 * keeps its own picture of the table and appends a message for every mismatch, so an empty result
 * means the hand passed. Hands must go through check_chips in the order played, because it hands
 * the settled stacks on to the next call. At a showdown the payout is worked out independently and
 * compared with what the server paid.
 */
#include "tests/e2e_hand/hand_trace.h"

#include "eval/showdown.h"
#include "tests/e2e_hand/members.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

namespace holdem::e2e {

namespace {

// Leaves out "CardSetting" and "RankView", whose content depends on the seat that receives them,
// so that the remaining events can be compared between players.
const std::set<std::string, std::less<>> table_wide = {"All Ready", "Set Blind", "GameStart", "Betting",
                                                       "RoundEnd",  "GameEnd",   "FoldEnd"};
// Anything not listed is dropped before the order is checked, so a room snapshot in the middle of
// a hand does not disturb the sequence.
const std::set<std::string, std::less<>> hand_flow = {"All Ready", "Set Blind", "CardSetting", "GameStart",
                                                      "Betting",   "RoundEnd",  "GameEnd",     "FoldEnd",
                                                      "RankView",  "ACTION"};
const std::array<const char*, 4> streets = {"PreFlop", "Flop", "Turn", "River"};

// A "RoundEnd" normally opens the next street; only with the all-in end type does it settle the
// hand.
bool is_end(const Received& event) {
    return event.name == "GameEnd" || event.name == "FoldEnd" ||
           (event.name == "RoundEnd" && text(event.payload, "EndType") == "AllinEnd");
}

std::vector<std::string> card_list(const Json& payload, const char* member) {
    // A missing member or one that is not an array counts as no cards, so callers can probe any
    // event without testing its kind first.
    std::vector<std::string> cards;
    const auto it = payload.find(member);
    if (it == payload.end() || !it->is_array())
        return cards;
    for (const auto& card : *it)
        if (card.is_string())
            cards.push_back(card.get<std::string>());
    return cards;
}

// A suit letter and a rank from 2 to 14: "S14", "H10".
bool is_card_name(const std::string& name) {
    if (name.size() < 2 || name.size() > 3 ||
        std::string_view("SDHC").find(name[0]) == std::string_view::npos)
        return false;
    int rank = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        rank = rank * 10 + (name[i] - '0');
    }
    // The first-digit test rejects padded ranks: "S02" computes to 2 but has three characters and
    // no leading 1. "S14" passes, while "S1" fails on the rank.
    return rank >= 2 && rank <= 14 && (name.size() == 2 || name[1] == '1');
}

// Every text in the payload that names a card, wherever it sits.
void collect_cards(const Json& value, std::vector<std::string>& cards) {
    // Goes by the shape of a text and not by its member name, so a card in an unexpected place is
    // found too. Object keys are not examined.
    if (value.is_string()) {
        if (is_card_name(value.get<std::string>()))
            cards.push_back(value.get<std::string>());
        return;
    }
    if (value.is_structured())
        for (const auto& child : value)
            collect_cards(child, cards);
}

std::string where(std::size_t index, const Received& event) {
    return "event " + std::to_string(index) + " \"" + event.name + "\" " + event.payload.dump();
}

Chips sum(const std::map<int, Chips>& chips) {
    return std::accumulate(chips.begin(), chips.end(), Chips{0},
                           [](Chips total, const auto& entry) { return total + entry.second; });
}

template <class Map>
std::set<int> seats_of(const Map& map) {
    // Lets two chip maps be compared by who is in them, whatever the amounts.
    std::set<int> seats;
    for (const auto& [seat, value] : map)
        seats.insert(seat);
    return seats;
}

// What each seat should receive at a showdown, worked out here from the contributions and the
// evaluator: one pot per distinct contribution of a seat still in, main pot first, folded chips above
// the last level in the last pot, each pot to its best eligible hands, odd chips one at a time from
// the seat after the dealer.
std::map<int, Chips> expected_awards(const std::map<int, Chips>& contributed, const Json& shown,
                                     const std::vector<std::string>& board, int dealer, Problems& problems) {
    // Holds only seats that show cards. Folded seats appear in the contributions alone: their
    // chips feed the pots but they can win none.
    std::map<int, std::uint32_t> value;
    for (const auto& [key, hole] : shown.items()) {
        std::vector<Card> cards;
        for (const auto& name : board)
            cards.push_back(Card::from_server_name(name).value_or(Card{}));
        for (const auto& name : hole)
            cards.push_back(Card::from_server_name(name.get<std::string>()).value_or(Card{}));
        const auto hand = eval::evaluate_showdown(cards);
        if (!hand) {
            // Giving up with an empty result also makes the caller's comparison with the real
            // payout fail.
            problems.push_back("seat " + key + " shows no hand that can be evaluated");
            return {};
        }
        value[std::stoi(key)] = hand->value;
    }
    // A set merges equal contributions and sorts them, so the loop below builds the main pot
    // first.
    std::set<Chips> levels;
    for (const auto& [seat, v] : value)
        levels.insert(contributed.contains(seat) ? contributed.at(seat) : 0);
    std::map<int, Chips> awards;
    Chips previous = 0;
    // Say seats 0, 1 and 2 show with 100, 300 and 300 in, and seat 3 folded with 50. The levels
    // are 100 and 300. The first pot is 100 + 100 + 100 + 50 = 350, the second 200 + 200 = 400,
    // together the 750 put in.
    for (auto level = levels.begin(); level != levels.end(); ++level) {
        Chips pot = 0;
        for (const auto& [seat, chips] : contributed) {
            const bool last = std::next(level) == levels.end();
            // The lower bound of zero keeps a seat that put in less than the previous level from
            // reducing the pot. At the last level the full contribution counts, so a folded seat's
            // excess is not lost.
            pot += std::max<Chips>(0, (last ? chips : std::min(chips, *level)) - previous);
        }
        std::vector<int> winners;
        std::uint32_t best = 0;
        for (const auto& [seat, v] : value) {
            // A seat can win only pots it paid for in full. One that put in more than all others
            // is alone on its level and so gets the excess back.
            if (!contributed.contains(seat) || contributed.at(seat) < *level)
                continue;
            if (winners.empty() || v > best) {
                winners = {seat};
                best = v;
            } else if (v == best) {
                winners.push_back(seat);
            }
        }
        // False sorts before true, so seats above the dealer come first and the rest wrap round
        // behind them. With dealer 3, winners 1, 3 and 5 are ordered 5, 1, 3.
        std::sort(winners.begin(), winners.end(),
                  [dealer](int a, int b) { return std::pair(a <= dealer, a) < std::pair(b <= dealer, b); });
        const Chips share = pot / static_cast<Chips>(winners.size());
        // A pot of 101 for two winners gives a share of 50 and one odd chip: the first in order
        // receives 51, the second 50.
        Chips odd = pot % static_cast<Chips>(winners.size());
        for (int winner : winners)
            awards[winner] += share + (odd-- > 0 ? 1 : 0);
        previous = *level;
    }
    // Maps are compared whole, so an entry of zero would count as a difference from a payout that
    // lists only paid seats.
    std::erase_if(awards, [](const auto& entry) { return entry.second == 0; });
    return awards;
}

} // namespace

Trace split_hands(const std::vector<Received>& received) {
    Trace trace;
    for (const Received& event : received) {
        // The new hand is opened before the event is stored, so "All Ready" is the first event of
        // its own hand. Whatever follows a settlement stays with the finished hand until the next
        // one opens.
        if (event.name == "All Ready")
            trace.hands.emplace_back();
        (trace.hands.empty() ? trace.before_first_hand : trace.hands.back()).push_back(event);
    }
    return trace;
}

std::vector<Received> table_events(const std::vector<Received>& hand) {
    std::vector<Received> events;
    for (const Received& event : hand)
        if (table_wide.contains(event.name))
            events.push_back(event);
    return events;
}

std::optional<HoleCards> dealt_cards(const std::vector<Received>& hand) {
    // A "CardSetting" without a true "IsPlay" is passed over, so a player who was not dealt in
    // gets no value instead of two empty names.
    for (const Received& event : hand)
        if (event.name == "CardSetting" && event.payload.value("IsPlay", false))
            return HoleCards{text(event.payload, "LCard"), text(event.payload, "RCard")};
    return std::nullopt;
}

std::optional<Received> hand_end(const std::vector<Received>& hand) {
    for (const Received& event : hand)
        if (is_end(event))
            return event;
    return std::nullopt;
}

Problems check_street_order(const std::vector<Received>& hand, int seat, const std::set<int>& dropped) {
    Problems problems;
    // Works on a filtered copy, so the positions reported in messages count only the flow events
    // and not everything received.
    std::vector<Received> flow;
    for (const Received& event : hand)
        if (hand_flow.contains(event.name))
            flow.push_back(event);
    const std::array<const char*, 4> start = {"All Ready", "Set Blind", "CardSetting", "GameStart"};
    for (std::size_t i = 0; i < start.size(); ++i)
        if (i >= flow.size() || flow[i].name != start[i]) {
            problems.push_back(std::string("the hand does not begin with \"") + start[i] + "\" at step " +
                               std::to_string(i));
            // Stops here because the code below reads the fourth event and starts at the fifth
            // without checking again.
            return problems;
        }

    std::set<int> folded;
    std::vector<std::string> board;
    std::size_t street = 0;
    // The seat whose turn it is. Each event names the next one to act, and the following action
    // must come from that seat.
    int announced = seat_number(flow[3].payload, "Index");
    std::size_t i = 4;
    // A player still in the hand hears its hand's rank right after each street opens.
    auto expect_rank_view = [&] {
        if (folded.contains(seat))
            return;
        // Two hole cards plus the board, but never more than a five-card hand: 2 before the flop,
        // 5 on the flop, and still 5 on the turn, where six are available.
        const std::size_t cards = std::min<std::size_t>(5, 2 + board.size());
        if (i >= flow.size() || flow[i].name != "RankView") {
            problems.push_back("no \"RankView\" after " + std::string(streets[street]) + " opened");
            return;
        }
        if (card_list(flow[i].payload, "UserRankInfo").size() != cards)
            problems.push_back("the " + std::string(streets[street]) + " rank is not for " +
                               std::to_string(cards) + " cards: " + where(i, flow[i]));
        ++i;
    };
    expect_rank_view();

    std::optional<std::size_t> ended_at;
    std::optional<int> forced_fold;
    std::size_t board_before_end = 0;
    for (; i < flow.size(); ++i) {
        const Received& event = flow[i];
        const int actor = seat_number(event.payload, "PlayerIndex");
        // Once settled, only rank answers may follow; their sizes are checked after the loop.
        if (ended_at) {
            if (event.name != "RankView")
                problems.push_back("after the settlement: " + where(i, event));
            continue;
        }
        if (event.name == "ACTION") {
            // A fold by the server is accepted only for a seat the test knows to have dropped. It
            // is remembered because the matching action still has to arrive.
            const int folded_seat = seat_number(event.payload, "Index");
            if (!dropped.contains(folded_seat) || text(event.payload, "Action") != "FOLD")
                problems.push_back("the server folded a seat itself: " + where(i, event));
            forced_fold = folded_seat;
            continue;
        }
        if (event.name == "Betting" || event.name == "RoundEnd" || event.name == "GameEnd" ||
            event.name == "FoldEnd") {
            // The exchange clears the memory while reading it, so the announced fold is tested
            // against the very next action and no later one.
            if (const auto announced_fold = std::exchange(forced_fold, std::nullopt);
                announced_fold && (actor != *announced_fold || text(event.payload, "playerbet") != "FOLD"))
                problems.push_back("the announced fold of seat " + std::to_string(*announced_fold) +
                                   " did not follow: " + where(i, event));
            if (actor != announced)
                problems.push_back("seat " + std::to_string(actor) + " acted but seat " +
                                   std::to_string(announced) + " was to act: " + where(i, event));
            if (text(event.payload, "playerbet") == "FOLD")
                folded.insert(actor);
        }
        if (event.name == "Betting") {
            announced = seat_number(event.payload, "Index");
        } else if (event.name == "RoundEnd" && is_end(event)) {
            // The length is tested first: with five cards present, comparing the shown board as a
            // prefix cannot run past the end.
            const auto cards = card_list(event.payload, "c_card");
            if (cards.size() != 5 || !std::equal(board.begin(), board.end(), cards.begin()))
                problems.push_back("the run-out board does not complete the board shown: " + where(i, event));
            // The street has not been advanced, since a run-out reports the one on which betting
            // stopped.
            if (text(event.payload, "RoundState") != streets[street])
                problems.push_back("the run-out does not name the street shown: " + where(i, event));
            board_before_end = board.size();
            ended_at = i;
        } else if (event.name == "RoundEnd") {
            const auto cards = card_list(event.payload, "c_card");
            if (street + 1 >= streets.size()) {
                problems.push_back("a \"RoundEnd\" after the river: " + where(i, event));
                continue;
            }
            ++street;
            // The street number gives the board size: flop 1 means 3 cards, turn 4, river 5.
            // Earlier cards must stay in place at the front.
            if (text(event.payload, "RoundState") != streets[street] || cards.size() != 2 + street ||
                !std::equal(board.begin(), board.end(), cards.begin()))
                problems.push_back(std::string("not the ") + streets[street] +
                                   " as expected: " + where(i, event));
            board = cards;
            // The opening "Betting" is consumed here, because its player index of -99 would fail
            // the check of who was to act.
            ++i;
            if (i >= flow.size() || flow[i].name != "Betting" ||
                seat_number(flow[i].payload, "PlayerIndex") != -99) {
                problems.push_back(std::string("the ") + streets[street] +
                                   " did not open with a \"Betting\" of -99");
                return problems;
            }
            announced = seat_number(flow[i].payload, "Index");
            // Steps past the opener, lets the check consume a rank answer, then steps back for the
            // loop's own increment. With the opener at 10 and the answer at 11, the index goes 11,
            // 12, 11 and the loop continues at 12. For a folded seat nothing is consumed and it
            // continues at 11.
            ++i;
            expect_rank_view();
            --i;
        } else if (event.name == "GameEnd") {
            if (street != 3)
                problems.push_back("a showdown before the river: " + where(i, event));
            ended_at = i;
        } else if (event.name == "FoldEnd") {
            if (text(event.payload, "playerbet") != "FOLD")
                problems.push_back("a fold-win without a fold: " + where(i, event));
            ended_at = i;
        } else {
            problems.push_back("out of place: " + where(i, event));
        }
    }
    if (!ended_at) {
        problems.push_back("the hand was not settled");
        return problems;
    }
    // The run-out's answers: the k-th for the board shown before it plus k - 1 streets.
    std::vector<std::size_t> boards{board_before_end};
    // An all-in on the flop gives board sizes 3, 4, 5; one before the flop gives 0, 3, 4, 5.
    for (std::size_t size : {3u, 4u, 5u})
        if (size > board_before_end)
            boards.push_back(size);
    std::size_t k = 0;
    for (std::size_t j = *ended_at + 1; j < flow.size(); ++j, ++k) {
        // Surplus answers are measured against the full board instead of reading past the list;
        // their number is judged below.
        const std::size_t shown = boards[std::min(k, boards.size() - 1)];
        if (card_list(flow[j].payload, "UserRankInfo").size() != std::min<std::size_t>(5, 2 + shown))
            problems.push_back("run-out rank " + std::to_string(k) + " is not for a board of " +
                               std::to_string(shown) + ": " + where(j, flow[j]));
    }
    const bool run_out = flow[*ended_at].name == "RoundEnd";
    // A folded seat need not receive these answers, so the count binds only a seat still in the
    // hand.
    if (run_out && !folded.contains(seat) && k != boards.size())
        problems.push_back("the run-out answered " + std::to_string(k) + " of " +
                           std::to_string(boards.size()) + " rank asks");
    return problems;
}

Problems check_hidden_cards(const std::vector<Received>& hand, int seat,
                            const std::map<int, HoleCards>& dealt_by_seat) {
    Problems problems;
    // The cards this seat may know at the current point. It only grows, and each event's
    // legitimate additions are made before that event is searched.
    std::set<std::string> visible;
    if (const auto own = dealt_by_seat.find(seat); own != dealt_by_seat.end())
        visible.insert(own->second.begin(), own->second.end());
    std::set<int> folded;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const Received& event = hand[i];
        if (text(event.payload, "playerbet") == "FOLD")
            folded.insert(seat_number(event.payload, "PlayerIndex"));
        for (const auto& card : card_list(event.payload, "c_card"))
            visible.insert(card);
        if (is_end(event) && event.payload.contains("PlayersCard")) {
            // The showdown: exactly the seats still in the hand, with the cards they were dealt.
            std::set<int> live;
            for (const auto& [dealt, cards] : dealt_by_seat)
                if (!folded.contains(dealt))
                    live.insert(dealt);
            std::set<int> shown;
            for (const auto& [key, cards] : event.payload["PlayersCard"].items()) {
                const int shown_seat = std::stoi(key);
                shown.insert(shown_seat);
                const auto dealt = dealt_by_seat.find(shown_seat);
                if (dealt == dealt_by_seat.end() ||
                    card_list(event.payload["PlayersCard"], key.c_str()) !=
                        std::vector<std::string>(dealt->second.begin(), dealt->second.end()))
                    problems.push_back("seat " + key + " is shown with other cards than it was dealt");
            }
            if (shown != live)
                problems.push_back("the showdown does not show exactly the seats still in the hand: " +
                                   where(i, event));
            // Opens the cards as dealt, not as shown in the payload. A wrong card at the showdown
            // is therefore reported as a leak too.
            for (int shown_seat : live)
                if (const auto dealt = dealt_by_seat.find(shown_seat); dealt != dealt_by_seat.end())
                    visible.insert(dealt->second.begin(), dealt->second.end());
        }
        std::vector<std::string> cards;
        collect_cards(event.payload, cards);
        for (const auto& card : cards)
            if (!visible.contains(card))
                problems.push_back("seat " + std::to_string(seat) + " was shown " + card + " in " +
                                   where(i, event));
    }
    return problems;
}

Problems check_no_cards(const std::vector<Received>& events) {
    Problems problems;
    // Outside a hand no card is legitimate, not even the receiver's own, so finding one is enough.
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::vector<std::string> cards;
        collect_cards(events[i].payload, cards);
        if (!cards.empty())
            problems.push_back("a card outside any hand: " + where(i, events[i]));
    }
    return problems;
}

Problems check_chips(const std::vector<Received>& hand, std::map<int, Chips>& stacks) {
    Problems problems;
    // A copy is needed because the caller's map is overwritten at the settlement, while the stacks
    // at the start serve every check until then.
    const std::map<int, Chips> before = stacks;
    std::map<int, Chips> behind;
    Chips in_hand = 0; // every chip the dealt-in seats brought to the hand
    bool dealt = false;
    int dealer = -1;
    std::vector<std::string> board;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const Received& event = hand[i];
        const Json& p = event.payload;
        const int actor = seat_number(p, "PlayerIndex");
        // Keeps the latest non-empty board, since many events carry none and the showdown needs it
        // for the evaluator.
        if (const auto cards = card_list(p, "c_card"); !cards.empty())
            board = cards;
        if (event.name == "Set Blind") {
            dealer = seat_number(p, "Dealer");
            behind = chips_by_seat(p, "UserMoney");
            // Counts starting stacks, and only of seats dealt in. If two seats brought 100 and
            // 200, every later state must total 300, for example stacks of 90 and 180 with 30 on
            // the table.
            for (const auto& [seat, chips] : behind)
                in_hand += before.contains(seat) ? before.at(seat) : 0;
            dealt = true;
        } else if (event.name == "GameStart" || event.name == "Betting") {
            const auto money = chips_by_seat(p, "UserMoney");
            if (seats_of(money) != seats_of(behind))
                problems.push_back("the dealt-in seats changed: " + where(i, event));
            behind = money;
            if (sum(behind) + number(p, "TableChip") != in_hand)
                problems.push_back("stacks and table chips do not add up to " + std::to_string(in_hand) +
                                   ": " + where(i, event));
        } else if (event.name == "RoomSetting" && dealt && p.contains("TotalMoney")) {
            // Checked only after the blinds, when the stacks behind and the expected total are
            // known.
            if (sum(behind) + number(p, "TotalMoney") != in_hand)
                problems.push_back("the snapshot's pot does not add up: " + where(i, event));
        } else if (event.name == "RoundEnd" || event.name == "GameEnd" || event.name == "FoldEnd") {
            // These events carry the acting player's remaining chips alone, under a member name
            // that depends on the event. A negative index is no seat and must not create an entry.
            if (actor >= 0)
                behind[actor] = number(p, event.name == "RoundEnd" ? "PlayerChip" : "PrevePlayerChip");
            if (event.name == "RoundEnd" && !is_end(event) && sum(behind) + number(p, "TableChip") != in_hand)
                problems.push_back("the street's pot does not add up: " + where(i, event));
        }
        if (!is_end(event))
            continue;
        if (!dealt) {
            problems.push_back("a settlement without blinds: " + where(i, event));
            return problems;
        }
        const auto after = chips_by_seat(p, "PlayersAllMoney");
        const auto paid = chips_by_seat(p, "MPSP_Data");
        // Includes seated players who were not dealt in; the settlement has to list them as well.
        if (seats_of(after) != seats_of(before))
            problems.push_back("the settlement does not list every seated player: " + where(i, event));
        if (sum(after) != sum(before))
            problems.push_back("the table holds " + std::to_string(sum(after)) + " after the hand, " +
                               std::to_string(sum(before)) + " before: " + where(i, event));
        for (const auto& [seat, chips] : after) {
            // A dealt-in seat keeps what it had left after its last action, any other seat its
            // whole starting stack. With 40 left and 120 paid, the final stack must be 160.
            const Chips kept = behind.contains(seat)   ? behind.at(seat)
                               : before.contains(seat) ? before.at(seat)
                                                       : 0;
            const Chips received = paid.contains(seat) ? paid.at(seat) : 0;
            if (chips != kept + received)
                problems.push_back("seat " + std::to_string(seat) + " ends with " + std::to_string(chips) +
                                   " but kept " + std::to_string(kept) + " and received " +
                                   std::to_string(received) + ": " + where(i, event));
        }
        for (const auto& [seat, chips] : paid)
            if (!behind.contains(seat))
                problems.push_back("a seat outside the hand was paid: " + where(i, event));
        const Json winners = p.value("WinnerIndex", Json());
        if (event.name == "FoldEnd") {
            // A fold-win names its winner as a single number, the other endings as an array.
            // Anything else becomes -1, which is then looked up among the paid seats.
            const int winner = winners.is_number_integer() ? winners.get<int>() : -1;
            if (!paid.contains(winner) || paid.at(winner) != number(p, "TableChip"))
                problems.push_back("the fold-win's winner does not receive the table chips: " +
                                   where(i, event));
        } else if (!winners.is_array() || winners.empty()) {
            problems.push_back("no winners named: " + where(i, event));
        } else {
            for (const auto& winner : winners)
                if (!winner.is_number_integer() || !paid.contains(winner.get<int>()))
                    problems.push_back("a winner receives nothing: " + where(i, event));
        }
        if (p.contains("PlayersCard")) {
            // What a seat put in is its starting stack less what is left: 500 before and 380
            // behind make 120.
            std::map<int, Chips> contributed;
            for (const auto& [seat, chips] : behind)
                contributed[seat] = (before.contains(seat) ? before.at(seat) : 0) - chips;
            const auto expected = expected_awards(contributed, p["PlayersCard"], board, dealer, problems);
            if (expected != paid)
                problems.push_back("the pots are not paid as the evaluator ranks the hands: " +
                                   where(i, event));
        }
        // Carries the server's settled stacks into the next hand even when problems were found, so
        // one bad hand does not make each later one fail for the same difference.
        stacks = after;
        return problems;
    }
    // Reached only without a settling event; the caller's stacks are then unchanged.
    problems.push_back("the hand was not settled");
    return problems;
}

} // namespace holdem::e2e
