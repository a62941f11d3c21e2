#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace holdem::server {

// The cash-table ranks; every buy-in is 50 big blinds. A join may bring up to 4 buy-ins.
struct Rank {
    std::string_view name;
    int index = 0;
    std::int64_t big_blind = 0;
    std::int64_t buy_in = 0;
};

inline constexpr std::array<Rank, 7> rank_table = {{
    {"Free", 0, 2'000, 100'000},
    {"Beginner", 1, 10'000, 500'000},
    {"Junior", 2, 20'000, 1'000'000},
    {"Amature", 3, 100'000, 5'000'000},
    {"Expert", 4, 200'000, 10'000'000},
    {"Master", 5, 1'000'000, 50'000'000},
    {"Champion", 6, 2'000'000, 100'000'000},
}};

inline constexpr std::int64_t max_buy_in_multiple = 4;

inline std::optional<Rank> find_rank(std::string_view name) {
    for (const auto& rank : rank_table)
        if (rank.name == name)
            return rank;
    return std::nullopt;
}

// A room the server keeps open and listed while nobody sits there: normal speed, no ante.
struct StandingRoom {
    Rank rank;
    int max_member = 6;
};

// "Free6", "Junior9": a rank name followed by the table size.
inline std::optional<StandingRoom> parse_standing_room(std::string_view text) {
    if (text.size() < 2)
        return std::nullopt;
    const char size = text.back();
    if (size != '6' && size != '9')
        return std::nullopt;
    auto rank = find_rank(text.substr(0, text.size() - 1));
    if (!rank)
        return std::nullopt;
    return StandingRoom{*rank, size - '0'};
}

} // namespace holdem::server
