/*
 * Rates one to seven cards and words the result for display. evaluate_best sends fewer than five
 * cards to evaluate_small and the rest to the showdown evaluator, and both paths fill the same
 * HandStrength. rank_text then joins the leading card's rank with the text from category_name. No
 * state is kept between calls.
 */
#include "server/engine/hand_strength.h"

#include "eval/showdown.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace holdem::server::engine {

namespace {

// Five ranks of four bits fill bits 0 to 19, so the category starts at bit 20 and outweighs them.
constexpr int category_shift = 20;

// Ranks and cards of a hand of fewer than five cards (the hole cards before the flop), ordered by
// group size then rank. Showdowns use the evaluator; this only names early hands.
HandStrength evaluate_small(std::span<const Card> cards) {
    std::vector<Card> ordered(cards.begin(), cards.end());
    std::array<int, 15> count{};
    for (Card card : ordered)
        ++count[card.rank()];
    // Larger groups come first, so 7 K 7 becomes 7 7 K. The suit only settles the order of equal
    // ranks and never enters the point.
    std::sort(ordered.begin(), ordered.end(), [&](Card a, Card b) {
        if (count[a.rank()] != count[b.rank()])
            return count[a.rank()] > count[b.rank()];
        if (a.rank() != b.rank())
            return a.rank() > b.rank();
        return a.suit() < b.suit();
    });

    std::vector<int> group_sizes;
    // Steps from group to group: 7 7 K gives the sizes 2 and 1.
    for (std::size_t i = 0; i < ordered.size(); i += count[ordered[i].rank()])
        group_sizes.push_back(count[ordered[i].rank()]);

    HandCategory category = HandCategory::HighCard;
    if (group_sizes[0] == 4)
        category = HandCategory::FourOfAKind;
    else if (group_sizes[0] == 3)
        category = HandCategory::ThreeOfAKind;
    else if (group_sizes[0] == 2 && group_sizes.size() > 1 && group_sizes[1] == 2)
        category = HandCategory::TwoPair;
    else if (group_sizes[0] == 2)
        category = HandCategory::OnePair;

    std::uint32_t point = static_cast<std::uint32_t>(category) << category_shift;
    // The first card takes bits 16 to 19, the next 12 to 15, and so on. K K gives 0x1DD000, which
    // beats A K at 0x0ED000.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        point |= static_cast<std::uint32_t>(ordered[i].rank()) << (4 * (4 - i));
    return HandStrength{point, category, std::move(ordered)};
}

} // namespace

HandStrength evaluate_best(std::span<const Card> cards) {
    assert(!cards.empty() && cards.size() <= 7 && "evaluate_best takes 1 to 7 cards");
    if (cards.size() < 5)
        return evaluate_small(cards);
    const auto hand = eval::evaluate_showdown(cards);
    assert(hand && "evaluate_best was given a card twice");
    // The name's index in hand_names becomes the category, so that list must keep the order of
    // HandCategory.
    const auto name = std::find(eval::hand_names.begin(), eval::hand_names.end(), hand->name);
    return HandStrength{hand->value, static_cast<HandCategory>(name - eval::hand_names.begin()),
                        std::vector<Card>(hand->best_five.begin(), hand->best_five.end())};
}

std::string_view category_name(HandCategory category) {
    switch (category) {
    case HandCategory::HighCard:
        return "High Card";
    case HandCategory::OnePair:
        return "One Pair";
    case HandCategory::TwoPair:
        return "Two Pair";
    case HandCategory::ThreeOfAKind:
        return "Three of a Kind";
    case HandCategory::Straight:
        return "Straight";
    case HandCategory::Flush:
        return "Flush";
    case HandCategory::FullHouse:
        return "Full House";
    case HandCategory::FourOfAKind:
        return "Four of a Kind";
    case HandCategory::StraightFlush:
        return "Straight Flush";
    case HandCategory::RoyalStraightFlush:
        return "Royal Straight Flush";
    }
    return "";
}

std::string rank_text(const HandStrength& strength) {
    // Indexed by the rank itself, so the jack is 11 and the ace 14.
    static constexpr std::array<std::string_view, 15> rank_names{"",  "",  "2",  "3", "4", "5", "6", "7",
                                                                 "8", "9", "10", "J", "Q", "K", "A"};
    std::string text;
    if (!strength.best.empty())
        text = rank_names[strength.best.front().rank()];
    text += ' ';
    text += category_name(strength.category);
    return text;
}

} // namespace holdem::server::engine
