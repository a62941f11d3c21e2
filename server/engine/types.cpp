/*
 * Maps the action, street and refusal enumerators to fixed texts. Each function is a switch
 * without a default, so a new enumerator needs a case here and compilers can warn when it is
 * missing. The returned views point at string literals and stay valid for the whole program.
 */
#include "server/engine/types.h"

namespace holdem::server::engine {

std::string_view action_word(ActionKind kind) {
    switch (kind) {
    case ActionKind::Fold:
        return "FOLD";
    case ActionKind::Check:
        return "CHECK";
    case ActionKind::Call:
        return "CALL";
    case ActionKind::Bet:
        return "BET";
    case ActionKind::Raise:
        return "RAISE";
    case ActionKind::AllIn:
        return "ALLIN";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

std::string_view street_name(Street street) {
    switch (street) {
    case Street::PreFlop:
        return "PreFlop";
    case Street::Flop:
        return "Flop";
    case Street::Turn:
        return "Turn";
    case Street::River:
        return "River";
    }
    return "";
}

// Names refusals only: an accepted action has no ActionError, since Hand::check returns an empty
// optional for it.
std::string_view error_name(ActionError error) {
    switch (error) {
    case ActionError::HandNotBetting:
        return "hand not betting";
    case ActionError::NotYourTurn:
        return "not your turn";
    case ActionError::CannotCheck:
        return "cannot check";
    case ActionError::NothingToCall:
        return "nothing to call";
    case ActionError::MustGoAllIn:
        return "must go all in";
    case ActionError::BetExists:
        return "bet exists";
    case ActionError::NoBetToRaise:
        return "no bet to raise";
    case ActionError::BelowMinimum:
        return "below minimum";
    case ActionError::AboveStack:
        return "above stack";
    case ActionError::BettingNotReopened:
        return "betting not reopened";
    case ActionError::NoChips:
        return "no chips";
    }
    return "";
}

} // namespace holdem::server::engine
