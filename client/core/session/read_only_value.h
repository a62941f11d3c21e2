#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace holdem::core {

struct Rgba8 {
    std::uint8_t r, g, b, a;
};

struct Vector3f {
    float x, y, z;
};

// Fixed values shared by the screens. Fields the client keeps for completeness but never reads
// are marked reserved.
struct Read_Only_Value {
    static constexpr float Action_Timeout = 1.0f;                                  // reserved
    static constexpr Rgba8 CREATE_USERNAME_COLOR{50, 50, 50, 128};                 // reserved
    static constexpr Rgba8 CREATE_USERNAME_TIP_COLOR{224, 157, 157, 255};          // reserved
    static constexpr Rgba8 EXIST_USERNAME_TIP_COLOR{157, 224, 161, 255};           // reserved
    static constexpr Vector3f ACTION_TEXT_VECTOR3{0.0f, 0.6f, 0.0f};               // reserved
    static constexpr Vector3f MONEY_TEXT_VECTOR3{0.610347f, 0.610347f, 0.610347f}; // reserved
    static constexpr Vector3f MONEY_OBJECT_VECTOR3{7.326046f, 31.88f, -86.96f};    // reserved

    // Suit letters in suit order: card number / 13 indexes this.
    static constexpr std::array<std::string_view, 4> CARD_SHAPE{"S", "D", "H", "C"};

    // Reference buy-in per Room_Type value (reserved: rooms carry their own buy-in).
    static constexpr std::array<std::int32_t, 7> ROOMRANK_BUYIN{2000,  4000,   10000, 20000,
                                                                50000, 100000, 200000};

    // Tips of the loading screen, in display order.
    static constexpr std::array<std::string_view, 9> LOADING_TIP{
        "Don't dwell on the past.",
        "Find a reason to fold rather than call.",
        "There's no stack, don't give up. We can just refill it.",
        "Games are just games.",
        "If you have two ACE cards, you have a very good chance of winning.",
        "Be careful of bluffing.",
        "All in for 'Four of a Kind'. However, the opponent may be straight flush.",
        "Even in the movies, the spy's whole stake rides on one river card. Keep some chips for the next "
        "hand.",
        "Just because you're good at this game doesn't mean you're good at it in real.",
    };

    // The suit letter of a card number 0..51; nothing outside that range.
    static constexpr std::optional<std::string_view> card_suit(int card) {
        if (card < 0 || card > 51)
            return std::nullopt;
        return CARD_SHAPE[static_cast<std::size_t>(card / 13)];
    }
    // The face value 2..14 (14 the ace) of a card number 0..51.
    static constexpr std::optional<int> card_value(int card) {
        if (card < 0 || card > 51)
            return std::nullopt;
        return card % 13 + 2;
    }
};

} // namespace holdem::core
