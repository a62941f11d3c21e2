#pragma once

#include <array>
#include <cstdint>

namespace holdem::eval {

// Tables indexed by a 13-bit set of ranks (bit r for rank r, 0 the deuce .. 12 the ace), and the card
// mask tables. All are built by constexpr generators in lookup_tables.cpp and constant-initialised.
inline constexpr int rank_set_size = 8192;
inline constexpr int two_card_count = 1326;

extern const std::array<std::uint8_t, 256> bits;
extern const std::array<std::uint64_t, 52> CardMasksTable;
extern const std::array<std::uint64_t, two_card_count> TwoCardTable;
extern const std::array<std::uint16_t, rank_set_size> nBitsTable;
extern const std::array<std::uint16_t, rank_set_size> straightTable;
extern const std::array<std::uint32_t, rank_set_size> topFiveCardsTable;
extern const std::array<std::uint16_t, rank_set_size> topCardTable;

} // namespace holdem::eval
