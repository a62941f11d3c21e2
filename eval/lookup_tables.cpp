/*
 * Fills the constant tables with constexpr generators, so each is ready before any code runs and
 * is safe to read during static initialisation. The rank-set tables turn a loop over 13 ranks into
 * a single index, and their packed ranks use the same four-bit slots as hand values.
 */
#include "eval/lookup_tables.h"

namespace holdem::eval {
namespace {

constexpr int card_width = 4;
constexpr int top_card_shift = 16;

constexpr int count_bits(unsigned value) {
    int count = 0;
    // Each pass clears the lowest set bit: 10110, 10100, 10000, 0 counts 3.
    for (; value != 0; value &= value - 1)
        ++count;
    return count;
}

constexpr auto make_bits() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(count_bits(i));
    return table;
}

constexpr auto make_card_masks() {
    std::array<std::uint64_t, 52> table{};
    for (int i = 0; i < 52; ++i)
        table[i] = std::uint64_t{1} << i;
    return table;
}

constexpr auto make_two_cards() {
    std::array<std::uint64_t, two_card_count> table{};
    int next = 0;
    // Yields 51 + 50 + ... + 1 = 1326 entries, starting with cards 51 and 50. HandsRange hands out
    // pairs in this order.
    for (int high = 51; high >= 1; --high)
        for (int low = high - 1; low >= 0; --low)
            table[next++] = (std::uint64_t{1} << high) | (std::uint64_t{1} << low);
    return table;
}

constexpr auto make_n_bits() {
    std::array<std::uint16_t, rank_set_size> table{};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint16_t>(count_bits(i));
    return table;
}

// Highest run of five consecutive ranks; the ace also plays below the deuce (top rank 3).
constexpr auto make_straights() {
    std::array<std::uint16_t, rank_set_size> table{};
    constexpr unsigned wheel = 0x100F; // A, 2, 3, 4, 5
    for (unsigned set = 0; set < table.size(); ++set) {
        // Going down from the ace makes the first match the highest run: ranks 0 to 6 give 6.
        for (int top = 12; top >= 4; --top) {
            unsigned run = 0x1Fu << (top - 4);
            if ((set & run) == run) {
                table[set] = static_cast<std::uint16_t>(top);
                break;
            }
        }
        // Tested last because a six-high run outranks the wheel: A to 6 gives 4, not 3. Since the
        // lowest top is 3, an entry of 0 can mean no straight.
        if (table[set] == 0 && (set & wheel) == wheel)
            table[set] = 3;
    }
    return table;
}

constexpr auto make_top_five() {
    std::array<std::uint32_t, rank_set_size> table{};
    for (unsigned set = 0; set < table.size(); ++set) {
        std::uint32_t value = 0;
        int shift = top_card_shift;
        // Ranks go into slots from bit 16 downwards: ace, four and deuce give 0xC2000. Unfilled
        // slots stay 0, and the shift turns negative after the fifth rank, ending the loop.
        for (int rank = 12; rank >= 0 && shift >= 0; --rank) {
            if (set & (1u << rank)) {
                value |= static_cast<std::uint32_t>(rank) << shift;
                shift -= card_width;
            }
        }
        table[set] = value;
    }
    return table;
}

constexpr auto make_top_card() {
    std::array<std::uint16_t, rank_set_size> table{};
    // Starts at 1 because the search below needs a set bit to stop; the empty set keeps 0.
    for (unsigned set = 1; set < table.size(); ++set) {
        int rank = 12;
        while ((set & (1u << rank)) == 0)
            --rank;
        table[set] = static_cast<std::uint16_t>(rank);
    }
    return table;
}

} // namespace

constinit const std::array<std::uint8_t, 256> bits = make_bits();
constinit const std::array<std::uint64_t, 52> CardMasksTable = make_card_masks();
constinit const std::array<std::uint64_t, two_card_count> TwoCardTable = make_two_cards();
constinit const std::array<std::uint16_t, rank_set_size> nBitsTable = make_n_bits();
constinit const std::array<std::uint16_t, rank_set_size> straightTable = make_straights();
constinit const std::array<std::uint32_t, rank_set_size> topFiveCardsTable = make_top_five();
constinit const std::array<std::uint16_t, rank_set_size> topCardTable = make_top_card();

} // namespace holdem::eval
