/*
 * Turns the arguments into pockets and an optional board, or stops at the first usage error. The
 * arguments are walked once, left to right: read_cards splits each card text, a set shared by the
 * whole line catches repeats, and joined_text writes the cards back with single spaces, however
 * they were typed.
 */
#include "tools/holdem_odds/command_line.h"

#include "common/cards.h"

#include <optional>
#include <set>

namespace holdem::odds_tool {
namespace {

// Cards written in the calculator's text form, with or without spaces between them ("As Ks", "AsKs").
std::variant<std::vector<Card>, UsageError> read_cards(std::string_view text) {
    std::vector<Card> cards;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        // A ten may be written with two digits, so "10h9c" is cut at 0, 3 and 5, but "AsKs" at 0,
        // 2 and 4. substr stops at the end of the text, so a cut-off last card comes out short.
        const std::size_t length = text.substr(at, 2) == "10" ? 3 : 2;
        const std::string_view piece = text.substr(at, length);
        const auto card = Card::from_text(piece);
        if (!card)
            return UsageError{"unreadable card \"" + std::string(piece) + "\" in \"" + std::string(text) +
                              "\""};
        cards.push_back(*card);
        at += length;
    }
    return cards;
}

std::string joined_text(const std::vector<Card>& cards) {
    std::string text;
    for (Card card : cards) {
        if (!text.empty())
            text += ' ';
        text += card.text();
    }
    return text;
}

} // namespace

std::variant<OddsRequest, UsageError> parse_command_line(std::span<const std::string_view> arguments) {
    OddsRequest request;
    std::set<Card> seen;
    // Board and pockets share one set, so a card on the board and again in a pocket is caught too.
    // Repeats are found before the callers count: "As Ks As" is reported as a repeated card, not
    // as a wrong pocket size.
    auto take = [&seen](std::string_view text) -> std::variant<std::vector<Card>, UsageError> {
        auto read = read_cards(text);
        if (auto* error = std::get_if<UsageError>(&read))
            return *error;
        for (Card card : std::get<std::vector<Card>>(read))
            if (!seen.insert(card).second)
                return UsageError{"card " + card.text() + " is named twice"};
        return read;
    };

    // Kept apart from request.board, which stays empty after an empty --board value and could not
    // reveal a second one.
    bool board_given = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--board") {
            if (board_given)
                return UsageError{"--board given twice"};
            if (i + 1 >= arguments.size())
                return UsageError{"--board needs the board cards"};
            board_given = true;
            auto board = take(arguments[++i]);
            if (auto* error = std::get_if<UsageError>(&board))
                return *error;
            const auto& cards = std::get<std::vector<Card>>(board);
            if (cards.size() > 5)
                return UsageError{"a board has at most five cards, not " + std::to_string(cards.size())};
            request.board = joined_text(cards);
            continue;
        }
        if (argument.starts_with("--"))
            return UsageError{"unknown option " + std::string(argument)};
        auto pocket = take(argument);
        if (auto* error = std::get_if<UsageError>(&pocket))
            return *error;
        const auto& cards = std::get<std::vector<Card>>(pocket);
        if (cards.size() != 2)
            return UsageError{"a pocket has two cards: \"" + std::string(argument) + "\""};
        request.pockets.push_back(joined_text(cards));
    }
    if (request.pockets.size() < 2)
        return UsageError{"give at least two pockets"};
    return request;
}

} // namespace holdem::odds_tool
