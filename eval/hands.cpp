/*
 * Walks card masks one at a time without storing the list. The constructor picks a mode from how
 * many cards are still to be added to the shared ones, and collects the cards that may be dealt.
 * The iterator then follows that mode: first position, dereference to a mask, step, until its done
 * flag equals the end sentinel. It keeps only a pointer to its range, so the range must outlive
 * it.
 */
#include "eval/hands.h"

#include "eval/lookup_tables.h"

#include <bit>

namespace holdem::eval {

HandsRange::HandsRange(std::uint64_t shared, std::uint64_t dead, int numberOfCards)
    : m_shared(shared), m_dead(dead | shared) {
    // Cards still to add: a five-card board with three shared cards leaves 2 and walks the pair
    // table. A negative count selects Empty, which yields a single 0 mask.
    m_k = numberOfCards - std::popcount(shared);
    if (m_k == 0)
        m_mode = Mode::Shared;
    else if (m_k == 1)
        m_mode = Mode::OneCard;
    else if (m_k == 2)
        m_mode = Mode::TwoCards;
    else if (m_k >= 3 && m_k <= 7)
        m_mode = Mode::Nested;
    else
        m_mode = Mode::Empty;
    // Shared cards were merged into m_dead, so none can be dealt twice. Position 0 is the highest
    // free card.
    for (int card = 51; card >= 0; --card)
        if ((m_dead & CardMasksTable[card]) == 0)
            m_free[m_free_count++] = static_cast<std::uint8_t>(card);
}

HandsRange::iterator::iterator(const HandsRange& range) : m_range(&range), m_done(false) {
    switch (range.m_mode) {
    case Mode::Shared:
    case Mode::Empty:
        return;
    case Mode::OneCard:
        m_position[0] = 0;
        m_done = range.m_free_count < 1;
        return;
    case Mode::TwoCards:
        m_two_card_index = 0;
        settle_on_first();
        return;
    case Mode::Nested:
        for (int i = 0; i < range.m_k; ++i)
            m_position[i] = i;
        // With fewer free cards than needed, the starting positions would point past the filled
        // part of m_free.
        m_done = range.m_free_count < range.m_k;
        return;
    }
}

// Moves the two-card walk onto the next table entry that avoids the dead cards.
void HandsRange::iterator::settle_on_first() {
    while (m_two_card_index < two_card_count && (TwoCardTable[m_two_card_index] & m_range->m_dead) != 0)
        ++m_two_card_index;
    m_done = m_two_card_index >= two_card_count;
}

std::uint64_t HandsRange::iterator::operator*() const {
    const HandsRange& r = *m_range;
    switch (r.m_mode) {
    case Mode::Shared:
        return r.m_shared;
    case Mode::Empty:
        return 0;
    case Mode::OneCard: // card indexes upwards from 0
        // m_free runs downwards, so reading it from the back gives the lowest card first.
        return r.m_shared | CardMasksTable[r.m_free[r.m_free_count - 1 - m_position[0]]];
    case Mode::TwoCards:
        return r.m_shared | TwoCardTable[m_two_card_index];
    case Mode::Nested:
        break;
    }
    std::uint64_t mask = r.m_shared;
    for (int i = 0; i < r.m_k; ++i)
        mask |= CardMasksTable[r.m_free[m_position[i]]];
    return mask;
}

HandsRange::iterator& HandsRange::iterator::operator++() {
    const HandsRange& r = *m_range;
    switch (r.m_mode) {
    case Mode::Shared:
    case Mode::Empty:
        m_done = true;
        return *this;
    case Mode::OneCard:
        m_done = ++m_position[0] >= r.m_free_count;
        return *this;
    case Mode::TwoCards:
        ++m_two_card_index;
        settle_on_first();
        return *this;
    case Mode::Nested:
        break;
    }
    // The innermost (lowest) card moves fastest, like nested loops counting down the card indexes.
    int i = r.m_k - 1;
    // Position i can go no higher than free_count - k + i. With 45 free cards and k = 3 the limits
    // are 42, 43, 44, so {0, 43, 44} steps to {1, 2, 3}.
    while (i >= 0 && m_position[i] == r.m_free_count - r.m_k + i)
        --i;
    if (i < 0) {
        m_done = true;
        return *this;
    }
    ++m_position[i];
    for (int j = i + 1; j < r.m_k; ++j)
        m_position[j] = m_position[j - 1] + 1;
    return *this;
}

} // namespace holdem::eval
