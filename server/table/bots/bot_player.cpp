/*
 * Chooses a computer player's action from what its seat can see. A view copied out of the hand
 * feeds a Monte Carlo estimate of the seat's share of the pot, and the decision weighs that share,
 * slightly randomised, against the number of opponents and the price of calling. Nothing is kept
 * between calls, and all randomness comes from the caller's source.
 */
#include "server/table/bots/bot_player.h"

#include "eval/showdown.h"

#include <algorithm>
#include <array>

namespace holdem::server::table::bots {

// The seat must hold hole cards, as they are dereferenced unchecked. At least one opponent is
// always reported, so the equity estimate has a hand to beat.
BotView view_for(const engine::Hand& hand, int seat) {
    BotView view;
    view.hole = *hand.hole_cards(seat);
    view.board = hand.board();
    view.opponents = std::max(1, static_cast<int>(hand.live_seats().size()) - 1);
    view.to_call = hand.to_call(seat);
    view.stack = hand.stack(seat);
    view.street_commit = hand.street_commit(seat);
    view.top = hand.top();
    view.min_raise_to = hand.min_raise_to();
    view.pot = hand.pot_total();
    view.big_blind = hand.setup().big_blind_amount;
    return view;
}

// `samples` must be positive, since the result is divided by it.
double estimate_equity(const BotView& view, engine::RandomSource& random, int samples) {
    std::array<bool, 52> used{};
    used[view.hole[0].number()] = used[view.hole[1].number()] = true;
    for (Card c : view.board)
        used[c.number()] = true;
    std::vector<Card> unseen;
    for (int n = 0; n < 52; ++n)
        if (!used[n])
            unseen.push_back(*Card::from_number(n));

    const int opponents = std::min(view.opponents, 4); // enough to feel a crowded pot
    double wins = 0;
    for (int s = 0; s < samples; ++s) {
        // A partial shuffle: just the cards this sample needs.
        const std::size_t need = static_cast<std::size_t>(5 - view.board.size() + 2 * opponents);
        // Earlier samples leave `unseen` reordered but complete, so it needs no reset. On a flop
        // against two opponents, 2 + 4 = 6 cards are drawn.
        for (std::size_t i = 0; i < need; ++i)
            std::swap(unseen[i], unseen[i + random.below(static_cast<std::uint32_t>(unseen.size() - i))]);
        std::vector<Card> board = view.board;
        std::size_t next = 0;
        while (board.size() < 5)
            board.push_back(unseen[next++]);
        std::array<Card, 7> mine{view.hole[0], view.hole[1], board[0], board[1],
                                 board[2],     board[3],     board[4]};
        const std::uint32_t my_value = eval::evaluate_showdown(mine)->value;
        bool lost = false;
        int ties = 0;
        for (int o = 0; o < opponents && !lost; ++o) {
            std::array<Card, 7> theirs{unseen[next], unseen[next + 1], board[0], board[1],
                                       board[2],     board[3],         board[4]};
            next += 2;
            const std::uint32_t value = eval::evaluate_showdown(theirs)->value;
            if (value > my_value)
                lost = true;
            else if (value == my_value)
                ++ties;
        }
        // A tied pot is split: one tie counts 1/2, two ties 1/3.
        if (!lost)
            wins += 1.0 / (1 + ties);
    }
    return wins / samples;
}

BotDecision decide(const BotView& view, engine::RandomSource& random) {
    const double equity = estimate_equity(view, random, 80);
    const double mood = (static_cast<double>(random.below(1000)) / 1000.0 - 0.5) * 0.16; // variety
    const double strength = equity + mood;
    const Chips all = view.street_commit + view.stack;
    const double fair_share = 1.0 / (view.opponents + 1);

    // Against one opponent this needs strength above 0.9, against three above 0.45.
    if (strength > fair_share * 1.8 && view.stack > view.to_call) {
        // Value: raise a half to a whole pot.
        const Chips pot_after_call = view.pot + view.to_call;
        // The cap keeps the 32-bit cast in range, and the floor of 1 keeps the random bound above
        // zero.
        const Chips raise_by =
            pot_after_call / 2 + static_cast<Chips>(random.below(static_cast<std::uint32_t>(
                                     std::max<Chips>(1, std::min<Chips>(pot_after_call, 1 << 30) / 2))));
        const Chips to = std::min(all, std::max(view.min_raise_to, view.top + raise_by));
        return {to >= all ? "ALLIN" : (view.top == 0 ? "BET" : "RAISE"), to};
    }
    // Checking before the odds are computed means a free card is never folded, even when the mood
    // makes strength negative.
    if (view.to_call == 0)
        return {"CHECK", view.street_commit};
    // Calling 50 into a pot of 100 needs 50/150, about 0.33.
    const double pot_odds = static_cast<double>(view.to_call) / static_cast<double>(view.pot + view.to_call);
    if (strength >= pot_odds)
        return {view.to_call >= view.stack ? "ALLIN" : "CALL", std::min(all, view.top)};
    return {"FOLD", 0};
}

// Names repeat every nine numbers: 0 and 9 both give "Ace_Bot".
std::string bot_name(int number) {
    static constexpr std::array<const char*, 9> names{"Ace",   "Blaze", "Cobra", "Dune", "Echo",
                                                      "Flint", "Gale",  "Hawk",  "Iris"};
    return std::string(names[static_cast<std::size_t>(number) % names.size()]) + "_Bot";
}

} // namespace holdem::server::table::bots
