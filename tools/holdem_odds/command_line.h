#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace holdem::odds_tool {

struct OddsRequest {
    std::vector<std::string> pockets; // each "As Ks"
    std::string board;                // "" or up to five cards
};

struct UsageError {
    std::string message;
};

// holdem-odds [--board CARDS] POCKET POCKET...; refuses anything that would count a wrong deal:
// an unreadable card, a card named twice, a pocket without exactly two cards, more than five board
// cards, fewer than two pockets.
std::variant<OddsRequest, UsageError> parse_command_line(std::span<const std::string_view> arguments);

} // namespace holdem::odds_tool
