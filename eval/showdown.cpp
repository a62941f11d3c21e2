/*
 * Takes the value of the best hand from the odds calculator, then finds the cards behind it by
 * trying five-card subsets until one alone has the same value. The type and top-card fields packed
 * in that value also choose the name and how the five are sorted. Nothing is kept between calls.
 */
#include "eval/showdown.h"

#include "eval/card_index.h"
#include "eval/odds_calculator.h"

#include <algorithm>

namespace holdem::eval {
namespace {

using OC = Odds_Calculator;

bool all_distinct(std::span<const Card> cards) {
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            if (cards[i] == cards[j])
                return false;
    return true;
}

bool is_straight_type(std::uint32_t value) {
    const auto type = static_cast<HandTypes>(value >> OC::HANDTYPE_SHIFT);
    return type == HandTypes::Straight || type == HandTypes::StraightFlush;
}

int top_rank_field(std::uint32_t value) {
    return static_cast<int>((value >> OC::TOP_CARD_SHIFT) & 0xF);
}

void order_by_significance(std::array<Card, 5>& five, std::uint32_t value) {
    if (is_straight_type(value)) {
        // In a five-high straight the ace counts as 1, giving 5 4 3 2 A rather than A 5 4 3 2.
        const bool wheel = top_rank_field(value) == OC::Rank5;
        std::sort(five.begin(), five.end(), [wheel](Card a, Card b) {
            auto straight_rank = [wheel](Card c) { return wheel && c.rank() == Card::ace ? 1 : c.rank(); };
            return straight_rank(a) > straight_rank(b);
        });
        return;
    }
    std::array<int, Card::ace + 1> copies{};
    for (Card card : five)
        ++copies[card.rank()];
    // Larger groups go first, then higher ranks, so K K 9 9 9 becomes 9 9 9 K K; suit only makes
    // the order of equal ranks definite.
    std::sort(five.begin(), five.end(), [&copies](Card a, Card b) {
        if (copies[a.rank()] != copies[b.rank()])
            return copies[a.rank()] > copies[b.rank()];
        if (a.rank() != b.rank())
            return a.rank() > b.rank();
        return a.suit() < b.suit();
    });
}

} // namespace

std::string_view hand_name(std::uint32_t value) {
    const auto type = static_cast<int>(value >> OC::HANDTYPE_SHIFT);
    if (type == static_cast<int>(HandTypes::StraightFlush) && top_rank_field(value) == OC::RankAce)
        return hand_names.back();
    // The clamp stops at StraightFlush, so the last name is reached only through the ace-high test
    // above.
    return hand_names[std::clamp(type, 0, static_cast<int>(HandTypes::StraightFlush))];
}

std::optional<ShowdownHand> evaluate_showdown(std::span<const Card> cards) {
    const int n = static_cast<int>(cards.size());
    if (n < 5 || n > 7 || !all_distinct(cards))
        return std::nullopt;

    ShowdownHand hand;
    hand.value = OC::Evaluate(calculator_mask(cards), n);
    hand.name = hand_name(hand.value);

    // The best five are the first five-card subset (in the given order) that alone is worth the hand.
    std::array<int, 5> pick{0, 1, 2, 3, 4};
    for (;;) {
        std::array<Card, 5> five{};
        for (int i = 0; i < 5; ++i)
            five[i] = cards[pick[i]];
        if (OC::Evaluate(calculator_mask(five), 5) == hand.value) {
            order_by_significance(five, hand.value);
            hand.best_five = five;
            return hand;
        }
        // Advance to the next combination: index i can go no higher than n - 5 + i, so the
        // rightmost one below its limit is raised and those after it follow on. With n = 7, 0 1 2
        // 5 6 becomes 0 1 3 4 5.
        int i = 4;
        while (i >= 0 && pick[i] == n - 5 + i)
            --i;
        if (i < 0)
            break;
        ++pick[i];
        for (int j = i + 1; j < 5; ++j)
            pick[j] = pick[j - 1] + 1;
    }
    // Unreachable for a sound evaluator: some five cards always make the hand.
    return std::nullopt;
}

} // namespace holdem::eval
