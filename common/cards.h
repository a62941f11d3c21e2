#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace holdem {

// Suits in the table's card numbering: card number / 13 indexes "S", "D", "H", "C".
enum class Suit { Spades = 0, Diamonds = 1, Hearts = 2, Clubs = 3 };

// One of the 52 cards, numbered 0..51 as the table and the card faces number them:
// suit = number / 13 (S, D, H, C), rank = number % 13 + 2 (2..14, 14 the ace).
class Card {
public:
    static constexpr int count = 52;
    static constexpr int lowest_rank = 2;
    static constexpr int ace = 14;

    constexpr Card() = default; // the deuce of spades

    static constexpr std::optional<Card> from_number(int number) {
        if (number < 0 || number >= count)
            return std::nullopt;
        return Card(number);
    }
    static constexpr std::optional<Card> from_suit_and_rank(Suit suit, int rank) {
        if (rank < lowest_rank || rank > ace)
            return std::nullopt;
        return Card(static_cast<int>(suit) * 13 + rank - lowest_rank);
    }

    // The server's name and the card picture's name: suit letter then rank 2..14 ("S14", "H10").
    static std::optional<Card> from_server_name(std::string_view name);
    // The odds calculator's text: rank ("2".."9", "10" or "T", "J", "Q", "K", "A", any case)
    // then suit letter (any case): "As", "10h", "Td".
    static std::optional<Card> from_text(std::string_view text);

    constexpr int number() const { return m_number; }
    constexpr Suit suit() const { return static_cast<Suit>(m_number / 13); }
    constexpr int rank() const { return m_number % 13 + lowest_rank; }

    std::string server_name() const; // "S14", "C2"
    std::string text() const;        // "As", "10h", "2c"

    friend constexpr auto operator<=>(Card, Card) = default;

private:
    constexpr explicit Card(int number) : m_number(number) {}
    int m_number = 0;
};

char suit_letter(Suit suit); // 'S', 'D', 'H', 'C'

// A card letter of the text form, in either case: 's', 'd', 'h', 'c' the suits; '2'..'9', 'T', 'J',
// 'Q', 'K', 'A' the ranks 2..14 ("10" is two characters, read by the callers).
std::optional<Suit> suit_from_letter(char letter);
std::optional<int> rank_from_letter(char letter);

// A server card name rewritten in the calculator's text form ("S14" -> "As"); nullopt when the
// name is not a card.
std::optional<std::string> server_name_to_text(std::string_view name);

} // namespace holdem
