/*
 * Makes the autoplay's random choices and turns bet amounts into keypad keys. A turn first narrows
 * the moves to those its chips allow, then draws one by weight, and the draws all come from the
 * caller's generator. The functions keep no state, so the same seed and the same calls give the
 * same choices.
 */
#include "client/app/runtime/autoplay_choice.h"

#include "client/table/betting/keypad_entry.h"

#include <array>
#include <string>
#include <utility>

namespace holdem::app {
namespace {

// Weights in per mille, facing a bet and free to check. All-ins stay rare so stacks last, yet a
// run of a hundred hands sees several; the clock is left to run out about once in fifty turns.
struct MoveWeight {
    TurnMove move;
    int facing;
    int free;
};
// Each column adds up to 1000. When raising is impossible the four bets drop out and the rest are
// drawn from a smaller total: facing a bet, 260 + 480 + 20 = 760.
constexpr std::array move_weights{
    MoveWeight{TurnMove::Fold, 260, 20},          MoveWeight{TurnMove::CheckOrCall, 480, 600},
    MoveWeight{TurnMove::BetBySlider, 70, 110},   MoveWeight{TurnMove::BetByKeypad, 60, 100},
    MoveWeight{TurnMove::BetByQuickSet, 70, 110}, MoveWeight{TurnMove::AllIn, 40, 40},
    MoveWeight{TurnMove::LetClockRunOut, 20, 20},
};

bool is_bet(TurnMove move) {
    return move == TurnMove::BetBySlider || move == TurnMove::BetByKeypad ||
           move == TurnMove::BetByQuickSet || move == TurnMove::AllIn;
}

// The upper bound is exclusive, so the share runs from 0 to 1 in steps of a thousandth, both ends
// included.
double share_of(core::UniformRandom& random) {
    return random.range(0, 1001) / 1000.0;
}

} // namespace

std::vector<TurnMove> legal_moves(const TurnSituation& turn) {
    // With a top of 400, 100 committed and 300 behind, calling takes everything: 400 is not above
    // 400, so no bet is offered.
    const bool can_raise = turn.committed + turn.behind > turn.top;
    std::vector<TurnMove> moves;
    for (const MoveWeight& weight : move_weights)
        if (can_raise || !is_bet(weight.move))
            moves.push_back(weight.move);
    return moves;
}

TurnChoice pick_turn(const TurnSituation& turn, core::UniformRandom& random) {
    const std::vector<TurnMove> moves = legal_moves(turn);
    const auto weight_of = [&turn](TurnMove move) {
        for (const MoveWeight& weight : move_weights)
            if (weight.move == move)
                return turn.can_check ? weight.free : weight.facing;
        return 0;
    };
    int total = 0;
    for (TurnMove move : moves)
        total += weight_of(move);
    // Facing a bet, a draw of 300 passes Fold (300 - 260 = 40) and stops at CheckOrCall (40 - 480
    // is below 0).
    int draw = random.range(0, total);
    TurnChoice choice;
    for (TurnMove move : moves) {
        draw -= weight_of(move);
        if (draw < 0) {
            choice.move = move;
            break;
        }
    }
    // Drawn even for moves that use neither value, so each turn makes the same calls on the
    // generator.
    choice.share = share_of(random);
    choice.quick_set = random.range(1, 6);
    return choice;
}

PreAction pick_pre_action(core::UniformRandom& random) {
    // Draws 0 to 2 give check-fold (3 in 100), 3 to 9 check-call (7 in 100), and the rest nothing.
    const int draw = random.range(0, 100);
    if (draw < 3)
        return PreAction::CheckFold;
    if (draw < 10)
        return PreAction::CheckCall;
    return PreAction::None;
}

bool pick_squeeze_drag(core::UniformRandom& random) {
    return random.range(0, 2) == 0;
}

std::vector<int> keypad_keys_for(std::int64_t amount) {
    namespace key = table::keypad_key;
    if (amount <= 0)
        return {key::clear};
    // 25000 becomes 2, 5 and the triple zero; 1500 is no whole number of thousands and is keyed as
    // 1, 5, 0, 0.
    const bool thousands = amount >= 1000 && amount % 1000 == 0;
    const std::string digits = std::to_string(thousands ? amount / 1000 : amount);
    std::vector<int> keys;
    for (char digit : digits)
        keys.push_back(digit == '0' ? key::zero : digit - '0');
    if (thousands)
        keys.push_back(key::triple_zero);
    return keys;
}

} // namespace holdem::app
