#pragma once

// Reading the members of the server's events: numbers and texts that are missing or of another type
// read as 0 and empty, so that a check reports the value instead of throwing.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace holdem::e2e {

inline std::int64_t number(const nlohmann::ordered_json& payload, const char* member) {
    const auto it = payload.find(member);
    return it != payload.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

inline int seat_number(const nlohmann::ordered_json& payload, const char* member) {
    return static_cast<int>(number(payload, member));
}

inline std::string text(const nlohmann::ordered_json& payload, const char* member) {
    const auto it = payload.find(member);
    return it != payload.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A JSON object keyed by seat number with whole-chip values.
inline std::map<int, std::int64_t> chips_by_seat(const nlohmann::ordered_json& payload, const char* member) {
    std::map<int, std::int64_t> chips;
    const auto it = payload.find(member);
    if (it == payload.end() || !it->is_object())
        return chips;
    for (const auto& [seat, amount] : it->items())
        if (amount.is_number_integer())
            chips[std::stoi(seat)] = amount.get<std::int64_t>();
    return chips;
}

} // namespace holdem::e2e
