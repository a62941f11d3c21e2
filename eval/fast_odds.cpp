#include "eval/fast_odds.h"

#include "eval/lookup_tables.h"

#include <algorithm>
#include <array>
#include <bit>

// Counting by rank pattern. A player's 7-card value depends only on the ranks held, unless the player
// holds five cards of one suit. Five board cards hold three or more of at most one suit, and only then
// can anybody's flush arise. So:
//   1. Every completion of the board is grouped by the multiset of ranks it adds; the group is scored
//      once on ranks alone and weighted by how many card choices give those ranks.
//   2. For each suit, the completions putting three or more cards of it on the board are grouped by
//      the exact cards of that suit and the rank multiset of the others. Where some player then holds a
//      flush, the group's true outcome replaces its rank-only outcome.
// The result equals scoring each board one at a time (the tests hold the two side by side).

namespace holdem::eval {
namespace {

using OC = Odds_Calculator;

constexpr int max_players = 23;
constexpr int ranks_per_suit = 13;
constexpr int board_size = 5;
constexpr int hand_size = 7;
constexpr std::uint64_t every_card = (std::uint64_t{1} << 52) - 1;

// Ranks held at least once, twice, three and four times.
struct Layers {
    std::uint16_t one = 0;
    std::uint16_t two = 0;
    std::uint16_t three = 0;
    std::uint16_t four = 0;
};

void add_rank(Layers& layers, unsigned bit) {
    layers.four |= layers.three & bit;
    layers.three |= layers.two & bit;
    layers.two |= layers.one & bit;
    layers.one |= bit;
}

// Evaluate's value of seven cards holding no flush, from the ranks they hold.
std::uint32_t rank_value(const Layers& layers) {
    const unsigned ranks = layers.one;
    const int n_dups = hand_size - nBitsTable[ranks];
    if (n_dups < 3 && straightTable[ranks] != 0)
        return OC::HANDTYPE_VALUE_STRAIGHT + (std::uint32_t{straightTable[ranks]} << OC::TOP_CARD_SHIFT);

    const unsigned two_mask =
        (layers.two & ~layers.three) | layers.four; // ranks held an even number of times
    const unsigned three_mask = layers.three;
    switch (n_dups) {
    case 0:
        return OC::HANDTYPE_VALUE_HIGHCARD + topFiveCardsTable[ranks];
    case 1:
        return OC::HANDTYPE_VALUE_PAIR + (std::uint32_t{topCardTable[two_mask]} << OC::TOP_CARD_SHIFT) +
               ((topFiveCardsTable[ranks ^ two_mask] >> OC::CARD_WIDTH) & ~OC::FIFTH_CARD_MASK);
    case 2: {
        if (two_mask != 0) {
            return OC::HANDTYPE_VALUE_TWOPAIR +
                   (topFiveCardsTable[two_mask] & (OC::TOP_CARD_MASK | OC::SECOND_CARD_MASK)) +
                   (std::uint32_t{topCardTable[ranks ^ two_mask]} << OC::THIRD_CARD_SHIFT);
        }
        const unsigned others = ranks ^ three_mask;
        const unsigned second = topCardTable[others];
        return OC::HANDTYPE_VALUE_TRIPS + (std::uint32_t{topCardTable[three_mask]} << OC::TOP_CARD_SHIFT) +
               (second << OC::SECOND_CARD_SHIFT) +
               (std::uint32_t{topCardTable[others ^ (1u << second)]} << OC::THIRD_CARD_SHIFT);
    }
    default:
        break;
    }
    if (layers.four != 0) {
        const unsigned top = topCardTable[layers.four];
        return OC::HANDTYPE_VALUE_FOUR_OF_A_KIND + (top << OC::TOP_CARD_SHIFT) +
               (std::uint32_t{topCardTable[ranks ^ (1u << top)]} << OC::SECOND_CARD_SHIFT);
    }
    if (nBitsTable[two_mask] != n_dups) {
        const unsigned top = topCardTable[three_mask];
        const unsigned second = topCardTable[(two_mask | three_mask) ^ (1u << top)];
        return OC::HANDTYPE_VALUE_FULLHOUSE + (top << OC::TOP_CARD_SHIFT) + (second << OC::SECOND_CARD_SHIFT);
    }
    const unsigned top = topCardTable[two_mask];
    const unsigned second = topCardTable[two_mask ^ (1u << top)];
    return OC::HANDTYPE_VALUE_TWOPAIR + (top << OC::TOP_CARD_SHIFT) + (second << OC::SECOND_CARD_SHIFT) +
           (std::uint32_t{topCardTable[ranks ^ (1u << top) ^ (1u << second)]} << OC::THIRD_CARD_SHIFT);
}

std::uint32_t flush_value(unsigned suit_ranks) {
    if (straightTable[suit_ranks] != 0)
        return OC::HANDTYPE_VALUE_STRAIGHTFLUSH +
               (std::uint32_t{straightTable[suit_ranks]} << OC::TOP_CARD_SHIFT);
    return OC::HANDTYPE_VALUE_FLUSH + topFiveCardsTable[suit_ranks];
}

unsigned suit_ranks(std::uint64_t cards, int suit) {
    return static_cast<unsigned>((cards >> (ranks_per_suit * suit)) & 0x1FFF);
}

using PlayerLayers = std::array<Layers, max_players>;
using Values = std::array<std::uint32_t, max_players>;
using RankCounts = std::array<int, ranks_per_suit>;

struct Tally {
    std::array<std::int64_t, max_players> wins{};
    std::array<std::int64_t, max_players> ties{};
    std::array<std::int64_t, max_players> losses{};
    std::int64_t total = 0;

    void add(const Values& values, int players, std::int64_t weight) {
        std::uint32_t best = 0;
        for (int i = 0; i < players; ++i)
            best = std::max(best, values[i]);
        int count = 0;
        for (int i = 0; i < players; ++i)
            count += values[i] == best;
        for (int i = 0; i < players; ++i) {
            if (values[i] != best)
                losses[i] += weight;
            else if (count == 1)
                wins[i] += weight;
            else
                ties[i] += weight;
        }
    }
};

// Calls leaf(layers, weight) for every multiset of `cards_left` ranks drawn from `available` (cards
// free per rank), with each player's layers grown by those ranks and weight = the number of card
// choices giving that multiset.
template <typename Leaf>
void for_each_rank_multiset(const RankCounts& available, int players, int cards_left, int lowest_rank,
                            int copies_of_lowest, std::int64_t weight, const PlayerLayers& layers,
                            Leaf& leaf) {
    if (cards_left == 0) {
        leaf(layers, weight);
        return;
    }
    for (int rank = lowest_rank; rank < ranks_per_suit; ++rank) {
        const int copies = rank == lowest_rank ? copies_of_lowest + 1 : 1;
        if (copies > available[rank])
            continue;
        const std::int64_t next_weight = weight * (available[rank] - copies + 1) / copies;
        PlayerLayers next;
        for (int i = 0; i < players; ++i) {
            next[i] = layers[i];
            add_rank(next[i], 1u << rank);
        }
        for_each_rank_multiset(available, players, cards_left - 1, rank, copies, next_weight, next, leaf);
    }
}

// Calls visit(subset) for every subset of exactly `size` ranks of `set`.
template <typename Visit>
void for_each_subset(unsigned set, int size, unsigned chosen, Visit& visit) {
    if (size == 0) {
        visit(chosen);
        return;
    }
    for (unsigned rest = set; rest != 0; rest &= rest - 1) {
        const unsigned bit = rest & (~rest + 1);
        if (std::popcount(rest) < size)
            return;
        for_each_subset(rest & ~bit, size - 1, chosen | bit, visit);
    }
}

class RankPatternCount {
public:
    RankPatternCount(std::span<const std::uint64_t> pockets, std::uint64_t board)
        : m_players(static_cast<int>(pockets.size())), m_board(board) {
        std::uint64_t dead = board;
        for (std::uint64_t pocket : pockets)
            dead |= pocket;
        m_free = every_card & ~dead;
        m_cards_to_deal = board_size - std::popcount(board);
        for (int rank = 0; rank < ranks_per_suit; ++rank)
            for (int suit = 0; suit < 4; ++suit)
                m_free_per_rank[rank] += (suit_ranks(m_free, suit) >> rank) & 1;
        for (int i = 0; i < m_players; ++i) {
            m_pockets[i] = pockets[i];
            const std::uint64_t held = pockets[i] | board;
            for (int suit = 0; suit < 4; ++suit)
                for (unsigned ranks = suit_ranks(held, suit); ranks != 0; ranks &= ranks - 1)
                    add_rank(m_held[i], ranks & (~ranks + 1));
        }
    }

    void run(OddsCounts& counts) {
        count_rank_patterns();
        for (int suit = 0; suit < 4; ++suit)
            correct_flushes(suit);
        for (int i = 0; i < m_players; ++i) {
            counts.wins[i] += m_tally.wins[i];
            counts.ties[i] += m_tally.ties[i];
            counts.losses[i] += m_tally.losses[i];
        }
        counts.totalHands += m_tally.total;
    }

private:
    void count_rank_patterns() {
        auto leaf = [this](const PlayerLayers& layers, std::int64_t weight) {
            Values values;
            for (int i = 0; i < m_players; ++i)
                values[i] = rank_value(layers[i]);
            m_tally.add(values, m_players, weight);
            m_tally.total += weight;
        };
        for_each_rank_multiset(m_free_per_rank, m_players, m_cards_to_deal, 0, 0, 1, m_held, leaf);
    }

    // Boards with three or more cards of `suit`: replace the rank-only outcome wherever someone flushes.
    void correct_flushes(int suit) {
        const unsigned board_suited = suit_ranks(m_board, suit);
        const unsigned free_suited = suit_ranks(m_free, suit);
        const int on_board = std::popcount(board_suited);
        RankCounts free_other_suits = m_free_per_rank;
        for (int rank = 0; rank < ranks_per_suit; ++rank)
            free_other_suits[rank] -= (free_suited >> rank) & 1;

        const int fewest = std::max(0, 3 - on_board);
        const int most = std::min(m_cards_to_deal, std::popcount(free_suited));
        for (int dealt = fewest; dealt <= most; ++dealt) {
            std::array<int, max_players> flushing{};
            int flushing_count = 0;
            for (int i = 0; i < m_players; ++i)
                if (std::popcount(suit_ranks(m_pockets[i], suit)) + on_board + dealt >= 5)
                    flushing[flushing_count++] = i;
            if (flushing_count == 0)
                continue;

            auto visit = [&](unsigned dealt_suited) {
                Values flush_values{};
                for (int f = 0; f < flushing_count; ++f) {
                    const int i = flushing[f];
                    flush_values[i] =
                        flush_value(suit_ranks(m_pockets[i], suit) | board_suited | dealt_suited);
                }
                PlayerLayers layers = m_held;
                for (unsigned bits_left = dealt_suited; bits_left != 0; bits_left &= bits_left - 1)
                    for (int i = 0; i < m_players; ++i)
                        add_rank(layers[i], bits_left & (~bits_left + 1));

                auto leaf = [&](const PlayerLayers& grown, std::int64_t weight) {
                    Values by_rank;
                    for (int i = 0; i < m_players; ++i)
                        by_rank[i] = rank_value(grown[i]);
                    Values actual = by_rank;
                    for (int f = 0; f < flushing_count; ++f)
                        actual[flushing[f]] = flush_values[flushing[f]];
                    m_tally.add(actual, m_players, weight);
                    m_tally.add(by_rank, m_players, -weight);
                };
                for_each_rank_multiset(free_other_suits, m_players, m_cards_to_deal - dealt, 0, 0, 1, layers,
                                       leaf);
            };
            for_each_subset(free_suited, dealt, 0, visit);
        }
    }

    int m_players;
    std::uint64_t m_board;
    std::uint64_t m_free = 0;
    int m_cards_to_deal = 0;
    RankCounts m_free_per_rank{};
    std::array<std::uint64_t, max_players> m_pockets{};
    PlayerLayers m_held{};
    Tally m_tally;
};

bool takes_deal(std::span<const std::uint64_t> pockets, std::uint64_t board, int board_cards) {
    if (pockets.size() > max_players || board_cards > board_size || std::popcount(board) != board_cards)
        return false;
    std::uint64_t seen = board;
    for (std::uint64_t pocket : pockets) {
        if (std::popcount(pocket) != 2 || (pocket & seen) != 0)
            return false;
        seen |= pocket;
    }
    return 52 - std::popcount(seen) >= board_size - board_cards;
}

} // namespace

bool count_by_rank_pattern(std::span<const std::uint64_t> pockets, std::uint64_t board, int board_cards,
                           OddsCounts& counts) {
    if (!takes_deal(pockets, board, board_cards))
        return false;
    RankPatternCount(pockets, board).run(counts);
    return true;
}

} // namespace holdem::eval
