#pragma once

#include "server/engine/hand.h"

#include <string_view>
#include <variant>

namespace holdem::server::engine {

// What a "Betting" packet asks for: the action word and the seat's total commitment on the street.
struct BettingRequest {
    std::string_view word; // "FOLD", "CHECK", "CALL", "BET", "RAISE", "ALLIN"
    Chips money = 0;
};

// Maps a request to the nearest action the hand takes from the seat to act, so a turn never stalls
// on an amount the client computed from stale or rounded values. The amount decides, not the word:
//   - "FOLD" folds.
//   - An amount of every chip the seat holds (or more) goes all in; when the seat may not raise
//     any more that is a call. An "ALLIN" for less is a call, bet or raise of its amount.
//   - An amount up to the street's top calls (checks when nothing is owed; all in when the call
//     takes every chip). "CHECK" facing a bet is refused: a check never turns into a call.
//   - A larger amount bets or raises to it; below the minimum it becomes the minimum (all in when
//     the stack cannot make the minimum); when the betting is not reopened for the seat, a call.
// Returns the error when nothing can be mapped; the turn then stays with the seat.
std::variant<Action, ActionError> map_betting_request(const Hand& hand, int seat, BettingRequest request);

} // namespace holdem::server::engine
