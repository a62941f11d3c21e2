/*
 * Turns a client's word and amount into an action the hand will take, reading the hand without
 * changing it. Phase and turn are tested first, then the amount is weighed against all the seat's
 * chips and the street's top. A bet, raise or all-in that the hand refuses falls back to
 * call_or_check, and a last check guards the result.
 */
#include "server/engine/betting_request.h"

#include <algorithm>

namespace holdem::server::engine {

namespace {

Action call_or_check(const Hand& hand, int seat) {
    const Chips owed = hand.to_call(seat);
    if (owed == 0)
        return {ActionKind::Check};
    if (owed >= hand.stack(seat))
        return {ActionKind::AllIn};
    return {ActionKind::Call};
}

} // namespace

std::variant<Action, ActionError> map_betting_request(const Hand& hand, int seat, BettingRequest request) {
    if (hand.phase() != Phase::Betting)
        return ActionError::HandNotBetting;
    if (hand.to_act() != seat)
        return ActionError::NotYourTurn;
    if (request.word == "FOLD")
        return Action{ActionKind::Fold};

    const Chips committed = hand.street_commit(seat);
    const Chips everything = committed + hand.stack(seat);
    const Chips top = hand.top();
    Action action;
    if (request.money >= everything) {
        action = {ActionKind::AllIn};
        if (!hand.can(seat, action))
            action = call_or_check(hand, seat);
    } else if (request.money <= top) {
        if (request.word == "CHECK" && hand.to_call(seat) > 0)
            return ActionError::CannotCheck;
        action = call_or_check(hand, seat);
    } else {
        // With a top of 100 and a minimum of 200, a request for 150 becomes 200; a seat with 180
        // in all goes all in.
        const Chips to = std::max(request.money, hand.min_raise_to());
        action = {top == 0 ? ActionKind::Bet : ActionKind::Raise, to};
        if (to >= everything)
            action = {ActionKind::AllIn};
        if (!hand.can(seat, action))
            action = call_or_check(hand, seat);
    }
    if (auto error = hand.check(seat, action))
        return *error;
    return action;
}

} // namespace holdem::server::engine
