#pragma once

// Checks over what one player received during whole hands: the order of events street by street,
// the cards it could see, and where every chip went. Each check returns the problems it found,
// worded for a failure message; an empty list means the trace is sound.

#include "tests/e2e_hand/table_player.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace holdem::e2e {

using Problems = std::vector<std::string>;
using HoleCards = std::array<std::string, 2>;

struct Trace {
    std::vector<Received> before_first_hand;
    std::vector<std::vector<Received>> hands; // each from its "All Ready" to the next one
};

Trace split_hands(const std::vector<Received>& received);

// Events sent to the whole table (the same for every seat, in the same order).
std::vector<Received> table_events(const std::vector<Received>& hand);

// The hole cards a seat was dealt, from its own "CardSetting" answer.
std::optional<HoleCards> dealt_cards(const std::vector<Received>& hand);

// The event that settled the hand: "GameEnd", "FoldEnd" or an all-in "RoundEnd".
std::optional<Received> hand_end(const std::vector<Received>& hand);

// Streets in order, turns in the order the table announced them, each street opened after its
// "RoundEnd" and answered with a "RankView" for a player still in the hand, and nothing after the end
// but the run-out's "RankView" answers. Only the `dropped` seats may be folded by the server itself
// ("ACTION" "FOLD" right before their fold).
Problems check_street_order(const std::vector<Received>& hand, int seat, const std::set<int>& dropped = {});

// Until the hand is settled the player sees no card but its own two and the board dealt so far; the
// settlement shows exactly the cards of the seats still in the hand, as they were dealt.
Problems check_hidden_cards(const std::vector<Received>& hand, int seat,
                            const std::map<int, HoleCards>& dealt_by_seat);
Problems check_no_cards(const std::vector<Received>& events);

// Chips at every betting event, snapshot and at the settlement add up to the stacks the hand started with;
// every seat ends with what it had behind plus what the settlement gave it, and a showdown pays the
// pots as the evaluator ranks the hands shown. `stacks` holds the
// stacks of all seated players before the hand and, on return, after it.
Problems check_chips(const std::vector<Received>& hand, std::map<int, Chips>& stacks);

} // namespace holdem::e2e
