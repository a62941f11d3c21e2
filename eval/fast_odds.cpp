#include "eval/fast_odds.h"

#include "eval/lookup_tables.h"

#include <algorithm>
#include <array>
#include <bit>

// Counting by rank pattern. A player's 7-card value depends only on the ranks held, unless the player
// holds five cards of one suit. Five board cards hold three or more of at most one suit, and only then
// can anybody's flush arise. So every completion of the board is grouped by the multiset of ranks it
// adds, weighted by how many card choices give those ranks, and each player is scored once per group on
// ranks alone. Within a group, for each suit where someone could flush, the choices that deal three or
// more of that suit are split by exactly which ranks come in it (the rest come in the other suits);
// each such split is scored with the flushing players' flush values, and only what remains of the
// group's weight is scored on ranks. No board is visited one by one, and the counts equal those of
// scoring each board in turn (the tests hold the two side by side).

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

// binomial[n][k] for the few cards of one rank: n <= 4 free, k <= 5 wanted.
constexpr auto make_binomials() {
    std::array<std::array<std::int64_t, 6>, 5> table{};
    for (int n = 0; n <= 4; ++n) {
        table[n][0] = 1;
        for (int k = 1; k <= 5; ++k)
            table[n][k] = k > n ? 0 : table[n][k - 1] * (n - k + 1) / k;
    }
    return table;
}
constexpr auto binomial = make_binomials();

// The ranks one completion of the board adds.
struct DealtRanks {
    std::array<std::uint8_t, ranks_per_suit> copies{};
    unsigned ranks = 0;
};

// Best value among some players, how many hold it and who (when one does).
struct Best {
    std::uint32_t value = 0;
    int count = 0;
    int player = -1;

    void offer(std::uint32_t candidate, int who) {
        if (candidate > value || count == 0) {
            value = candidate;
            count = 1;
            player = who;
        } else if (candidate == value) {
            ++count;
        }
    }
};

// The players who hold a flush when `dealt` cards of `suit` join the board.
struct FlushPlan {
    int suit = 0;
    int dealt = 0;
    std::array<int, max_players> flushing{};
    int flushing_count = 0;
    std::uint64_t flushing_set = 0; // bit i for player i
};

// Calls leaf(layers, weight, dealt) for every multiset of `cards_left` ranks drawn from `available`
// (free cards per rank), with each player's layers grown by those ranks and weight = the number of card
// choices giving that multiset.
template <typename Leaf>
void for_each_rank_multiset(const RankCounts& available, int players, int cards_left, int lowest_rank,
                            std::int64_t weight, const PlayerLayers& layers, const DealtRanks& dealt,
                            Leaf& leaf) {
    if (cards_left == 0) {
        leaf(layers, weight, dealt);
        return;
    }
    for (int rank = lowest_rank; rank < ranks_per_suit; ++rank) {
        const int copies = dealt.copies[rank] + 1;
        if (copies > available[rank])
            continue;
        const std::int64_t next_weight = weight * (available[rank] - copies + 1) / copies;
        PlayerLayers next;
        for (int i = 0; i < players; ++i) {
            next[i] = layers[i];
            add_rank(next[i], 1u << rank);
        }
        DealtRanks next_dealt = dealt;
        next_dealt.copies[rank] = static_cast<std::uint8_t>(copies);
        next_dealt.ranks |= 1u << rank;
        for_each_rank_multiset(available, players, cards_left - 1, rank, next_weight, next, next_dealt, leaf);
    }
}

// Ranks of one rank pattern that may be dealt in the flush suit, each with the number of ways to deal
// its other copies when the suited card is dealt (with) or not (without).
struct SuitedChoice {
    int bit_count = 0;
    std::array<unsigned, board_size> bit{};
    std::array<std::int64_t, board_size> with{};
    std::array<std::int64_t, board_size> without{};
};

// Calls visit(suited, weight) for every choice of exactly `size` ranks from `choice`, weight being the
// product of the chosen ranks' `with` and the others' `without`.
template <typename Visit>
void for_each_suited_choice(const SuitedChoice& choice, int next, int size, unsigned suited,
                            std::int64_t weight, Visit& visit) {
    if (weight == 0)
        return;
    if (next == choice.bit_count) {
        if (size == 0)
            visit(suited, weight);
        return;
    }
    if (choice.bit_count - next > size)
        for_each_suited_choice(choice, next + 1, size, suited, weight * choice.without[next], visit);
    if (size > 0)
        for_each_suited_choice(choice, next + 1, size - 1, suited | choice.bit[next],
                               weight * choice.with[next], visit);
}

class RankPatternCount {
public:
    RankPatternCount(std::span<const std::uint64_t> pockets, std::uint64_t board)
        : m_players(static_cast<int>(pockets.size())) {
        std::uint64_t dead = board;
        for (std::uint64_t pocket : pockets)
            dead |= pocket;
        const std::uint64_t free = every_card & ~dead;
        m_cards_to_deal = board_size - std::popcount(board);
        for (int suit = 0; suit < 4; ++suit) {
            m_free_suited[suit] = suit_ranks(free, suit);
            for (int rank = 0; rank < ranks_per_suit; ++rank)
                m_free_per_rank[rank] += (m_free_suited[suit] >> rank) & 1;
        }
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 0; rank < ranks_per_suit; ++rank)
                m_free_other_suits[suit][rank] = m_free_per_rank[rank] - ((m_free_suited[suit] >> rank) & 1);

        for (int i = 0; i < m_players; ++i) {
            const std::uint64_t held = pockets[i] | board;
            for (int suit = 0; suit < 4; ++suit) {
                m_held_suited[i][suit] = suit_ranks(held, suit);
                for (unsigned ranks = m_held_suited[i][suit]; ranks != 0; ranks &= ranks - 1)
                    add_rank(m_held[i], ranks & (~ranks + 1));
            }
        }
        plan_flushes(pockets, board);
    }

    void run(OddsCounts& counts) {
        auto leaf = [this](const PlayerLayers& layers, std::int64_t weight, const DealtRanks& dealt) {
            score_rank_pattern(layers, weight, dealt);
        };
        for_each_rank_multiset(m_free_per_rank, m_players, m_cards_to_deal, 0, 1, m_held, DealtRanks{}, leaf);
        for (int i = 0; i < m_players; ++i) {
            counts.wins[i] += m_wins[i];
            counts.ties[i] += m_ties[i];
            counts.losses[i] += m_total - m_wins[i] - m_ties[i];
        }
        counts.totalHands += m_total;
    }

private:
    // Five board cards hold three or more of at most one suit: only then can anybody flush, and only
    // the players holding enough of that suit themselves.
    void plan_flushes(std::span<const std::uint64_t> pockets, std::uint64_t board) {
        for (int suit = 0; suit < 4; ++suit) {
            const int on_board = std::popcount(suit_ranks(board, suit));
            const int most = std::min(m_cards_to_deal, std::popcount(m_free_suited[suit]));
            for (int dealt = std::max(0, 3 - on_board); dealt <= most; ++dealt) {
                FlushPlan plan;
                plan.suit = suit;
                plan.dealt = dealt;
                for (int i = 0; i < m_players; ++i) {
                    if (std::popcount(suit_ranks(pockets[i], suit)) + on_board + dealt < 5)
                        continue;
                    plan.flushing[plan.flushing_count++] = i;
                    plan.flushing_set |= std::uint64_t{1} << i;
                }
                if (plan.flushing_count > 0)
                    m_plans[m_plan_count++] = plan;
            }
        }
    }

    // Splits the pattern's ranks into those that may come in `suit` (into `choice`) and the others, whose
    // ways to come in the other suits are multiplied into the returned weight.
    std::int64_t prepare_suited_choice(int suit, const DealtRanks& dealt, unsigned candidates,
                                       SuitedChoice& choice) const {
        const RankCounts& other_suits = m_free_other_suits[suit];
        std::int64_t fixed = 1;
        choice.bit_count = 0;
        for (unsigned rest = dealt.ranks; rest != 0; rest &= rest - 1) {
            const int rank = std::countr_zero(rest);
            const std::int64_t without = binomial[other_suits[rank]][dealt.copies[rank]];
            if ((candidates >> rank & 1) == 0) {
                fixed *= without;
                continue;
            }
            const int c = choice.bit_count++;
            choice.bit[c] = 1u << rank;
            choice.with[c] = binomial[other_suits[rank]][dealt.copies[rank] - 1];
            choice.without[c] = without;
        }
        return fixed;
    }

    // One rank pattern: the boards where nobody flushes score on ranks; the others are split by which
    // cards of the flush suit they hold.
    void score_rank_pattern(const PlayerLayers& layers, std::int64_t weight, const DealtRanks& dealt) {
        Values values;
        Best all;
        for (int i = 0; i < m_players; ++i) {
            values[i] = rank_value(layers[i]);
            all.offer(values[i], i);
        }
        std::int64_t flush_weight = 0;
        int prepared_suit = -1;
        unsigned candidates = 0;
        std::int64_t fixed = 0;
        SuitedChoice choice;
        for (int p = 0; p < m_plan_count; ++p) {
            const FlushPlan& plan = m_plans[p];
            if (plan.suit != prepared_suit) {
                // Plans come grouped by suit; the suit's choices serve each of them.
                prepared_suit = plan.suit;
                candidates = dealt.ranks & m_free_suited[plan.suit];
                fixed = prepare_suited_choice(plan.suit, dealt, candidates, choice);
            }
            if (fixed == 0 || choice.bit_count < plan.dealt)
                continue;

            Best others;
            for (int i = 0; i < m_players; ++i)
                if ((plan.flushing_set >> i & 1) == 0)
                    others.offer(values[i], i);
            auto visit = [&](unsigned suited, std::int64_t w) {
                flush_weight += w;
                Values flush_values;
                Best best = others;
                for (int f = 0; f < plan.flushing_count; ++f) {
                    const int i = plan.flushing[f];
                    flush_values[i] = flush_value(m_held_suited[i][plan.suit] | suited);
                    best.offer(flush_values[i], i);
                }
                record(best, w,
                       [&](int i) { return (plan.flushing_set >> i & 1) ? flush_values[i] : values[i]; });
            };
            for_each_suited_choice(choice, 0, plan.dealt, 0, fixed, visit);
        }
        record(all, weight - flush_weight, [&](int i) { return values[i]; });
        m_total += weight;
    }

    template <typename ValueOf>
    void record(const Best& best, std::int64_t weight, ValueOf value_of) {
        if (best.count == 1) {
            m_wins[best.player] += weight;
            return;
        }
        for (int i = 0; i < m_players; ++i)
            if (value_of(i) == best.value)
                m_ties[i] += weight;
    }

    int m_players;
    int m_cards_to_deal = 0;
    std::array<unsigned, 4> m_free_suited{};
    RankCounts m_free_per_rank{};
    std::array<RankCounts, 4> m_free_other_suits{};
    std::array<std::array<unsigned, 4>, max_players> m_held_suited{};
    PlayerLayers m_held{};
    std::array<FlushPlan, 4 * (board_size + 1)> m_plans{};
    int m_plan_count = 0;
    std::array<std::int64_t, max_players> m_wins{};
    std::array<std::int64_t, max_players> m_ties{};
    std::int64_t m_total = 0;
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
