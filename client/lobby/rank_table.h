/*
 * Holds the fixed stakes of each cash-game rank, in rising order, and looks a rank up by its name.
 */
#pragma once

#include "client/core/session/enums.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace holdem::lobby {

// A cash-game rank: the buy-in is always 50 big blinds.
struct RankEntry {
    core::Room_Type rank;
    std::int64_t big_blind;
    // Stored rather than computed, so a changed big blind needs its buy-in changed too: 2'000 * 50
    // = 100'000.
    std::int64_t buy_in;
};

inline constexpr RankEntry rank_table[] = {
    {core::Room_Type::Free, 2'000, 100'000},
    {core::Room_Type::Beginner, 10'000, 500'000},
    {core::Room_Type::Junior, 20'000, 1'000'000},
    {core::Room_Type::Amature, 100'000, 5'000'000},
    {core::Room_Type::Expert, 200'000, 10'000'000},
    {core::Room_Type::Master, 1'000'000, 50'000'000},
    {core::Room_Type::Champion, 2'000'000, 100'000'000},
};

// The name must match `core::enum_name` exactly, case included; an unknown one gives nothing.
inline std::optional<RankEntry> rank_entry(std::string_view rank_name) {
    for (const auto& entry : rank_table)
        if (core::enum_name(entry.rank) == rank_name)
            return entry;
    return std::nullopt;
}

} // namespace holdem::lobby
