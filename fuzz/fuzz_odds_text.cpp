// Card texts as the odds calculator reads them: first line the board, then one pocket per line.
// Parsing must never fail unsafely, and where the board leaves few boards to count, the rank-pattern
// count must equal the board-by-board count.
#include "common/cards.h"
#include "eval/odds_calculator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace holdem;
    using eval::Odds_Calculator;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= input.size() && lines.size() < 10;) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        lines.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : lines) {
        if (auto card = Card::from_text(line); card && Card::from_text(card->text()) != card)
            std::abort();
        if (auto card = Card::from_server_name(line); card && card->server_name() != line)
            std::abort();
    }

    const auto board = Odds_Calculator::ParseHand(lines.front());
    if (!board || board->cards < 3 || lines.size() < 2)
        return 0;
    const std::vector<std::string> pockets(lines.begin() + 1, lines.end());
    const auto fast = Odds_Calculator::HandOdds(pockets, lines.front(), eval::OddsMethod::Fast);
    const auto literal = Odds_Calculator::HandOdds(pockets, lines.front(), eval::OddsMethod::Literal);
    if (fast.has_value() != literal.has_value())
        std::abort();
    if (!fast)
        return fast.error() == literal.error() ? 0 : (std::abort(), 0);
    if (fast->totalHands != literal->totalHands || fast->wins != literal->wins ||
        fast->ties != literal->ties || fast->losses != literal->losses)
        std::abort();
    return 0;
}
