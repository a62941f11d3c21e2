#pragma once

#include <cstdint>
#include <string_view>

namespace holdem::server::engine {

using Chips = std::int64_t;

enum class Street { PreFlop, Flop, Turn, River };

enum class ActionKind { Fold, Check, Call, Bet, Raise, AllIn };

// A player's choice. `to` is the player's total commitment on the street after a bet or raise;
// the other kinds ignore it.
struct Action {
    ActionKind kind = ActionKind::Fold;
    Chips to = 0;
};

// Why an action was refused. The hand is left exactly as it was.
enum class ActionError {
    HandNotBetting,
    NotYourTurn,
    CannotCheck,        // there is a bet to call
    NothingToCall,      // call with nothing to call: check instead
    MustGoAllIn,        // the amount takes every chip: send an all-in
    BetExists,          // bet while a bet stands: raise instead
    NoBetToRaise,       // raise with no bet: bet instead
    BelowMinimum,       // bet or raise below the no-limit minimum
    AboveStack,         // more chips than the seat has
    BettingNotReopened, // a short all-in raise did not reopen the betting for this seat
    NoChips,
};

std::string_view action_word(ActionKind kind); // "FOLD", "CHECK", "CALL", "BET", "RAISE", "ALLIN"
std::string_view street_name(Street street);   // "PreFlop", "Flop", "Turn", "River"
std::string_view error_name(ActionError error);

} // namespace holdem::server::engine
