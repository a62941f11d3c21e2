/*
 * Converts cards between the server's names, suit first with a numeric rank as in "S14", and the
 * text form, rank first as in "As". Both parsers return nothing for malformed input and pass what
 * they have read to from_suit_and_rank. server_name_to_text chains one parser with the other
 * form's writer.
 */
#include "common/cards.h"

#include <array>
#include <charconv>

namespace holdem {
namespace {

// Indexed by the numeric value of Suit, so the order must follow that enumeration, as must the
// lower-case letters below.
constexpr std::array<char, 4> server_suit_letters{'S', 'D', 'H', 'C'};

char text_suit_letter(Suit suit) {
    constexpr std::array<char, 4> letters{'s', 'd', 'h', 'c'};
    return letters[static_cast<int>(suit)];
}

} // namespace

char suit_letter(Suit suit) {
    return server_suit_letters[static_cast<int>(suit)];
}

std::optional<Suit> suit_from_letter(char letter) {
    switch (letter) {
    case 'S':
    case 's':
        return Suit::Spades;
    case 'D':
    case 'd':
        return Suit::Diamonds;
    case 'H':
    case 'h':
        return Suit::Hearts;
    case 'C':
    case 'c':
        return Suit::Clubs;
    default:
        return std::nullopt;
    }
}

std::optional<int> rank_from_letter(char letter) {
    if (letter >= '2' && letter <= '9')
        return letter - '0';
    switch (letter) {
    case 'T':
    case 't':
        return 10;
    case 'J':
    case 'j':
        return 11;
    case 'Q':
    case 'q':
        return 12;
    case 'K':
    case 'k':
        return 13;
    case 'A':
    case 'a':
        // The ace counts only as the high card; the character 1 is no rank.
        return 14;
    default:
        return std::nullopt;
    }
}

std::optional<Card> Card::from_server_name(std::string_view name) {
    if (name.size() < 2 || name.size() > 3)
        return std::nullopt;
    auto suit = suit_from_letter(name.front());
    // The server writes the letters upper case; lower case is not one of its names.
    if (!suit || name.front() != suit_letter(*suit))
        return std::nullopt;
    std::string_view digits = name.substr(1);
    // A leading zero is refused so that a card has a single spelling: "S07" does not pass for
    // "S7".
    if (digits.front() == '0')
        return std::nullopt;
    int rank = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rank);
    // from_chars stops at the first character it cannot use, so "H1x" would read as 1; comparing
    // the end rejects such leftovers.
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return from_suit_and_rank(*suit, rank);
}

std::optional<Card> Card::from_text(std::string_view text) {
    std::optional<int> rank;
    std::string_view rest;
    // Ten is accepted in two spellings, "10h" and "Th", and is the only rank that takes three
    // characters.
    if (text.size() == 3 && text[0] == '1' && text[1] == '0') {
        rank = 10;
        rest = text.substr(2);
    } else if (text.size() == 2) {
        rank = rank_from_letter(text[0]);
        rest = text.substr(1);
    }
    // Text of another length leaves the rank unset, so this also guards the read of the suit from
    // an empty rest.
    if (!rank)
        return std::nullopt;
    auto suit = suit_from_letter(rest.front());
    if (!suit)
        return std::nullopt;
    return from_suit_and_rank(*suit, *rank);
}

std::string Card::server_name() const {
    // to_string yields a string, so the plus puts the letter in front rather than adding numbers.
    return suit_letter(suit()) + std::to_string(rank());
}

std::string Card::text() const {
    constexpr std::string_view rank_characters = "23456789?JQKA";
    // Ranks start at 2, so a jack, 11, reads index 9 and an ace, 14, index 12. The question mark
    // only fills the place of ten, which is written as "10" instead.
    std::string result = rank() == 10 ? std::string("10") : std::string(1, rank_characters[rank() - 2]);
    result += text_suit_letter(suit());
    return result;
}

// For example, "S10" becomes "10s" and "H14" becomes "Ah".
std::optional<std::string> server_name_to_text(std::string_view name) {
    auto card = Card::from_server_name(name);
    if (!card)
        return std::nullopt;
    return card->text();
}

} // namespace holdem
