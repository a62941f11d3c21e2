// holdem-odds: exact all-in odds for given pockets and board, one line per player.
#include "eval/odds_calculator.h"
#include "eval/odds_percent.h"
#include "tools/holdem_odds/command_line.h"

#include <iostream>
#include <string_view>
#include <vector>

// Exits with 2 when the arguments are refused and with 1 when the calculator returns an error, so
// a calling script can tell them apart. Odds go to standard output, messages to standard error.
int main(int argc, char** argv) {
    using namespace holdem;
    // argv[0] is the program's name and is skipped. The views point into argv, which outlives
    // them.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = odds_tool::parse_command_line(arguments);
    if (auto* error = std::get_if<odds_tool::UsageError>(&parsed)) {
        std::cerr
            << "holdem-odds: " << error->message << "\n"
            << "usage: holdem-odds [--board CARDS] POCKET POCKET...   e.g. holdem-odds --board \"Ts 7s 2c\" "
               "\"As Ks\" \"Qd Qc\"\n";
        return 2;
    }
    const auto& request = std::get<odds_tool::OddsRequest>(parsed);
    auto result = eval::Odds_Calculator::HandOdds(request.pockets, request.board);
    if (!result) {
        std::cerr << "holdem-odds: " << eval::error_text(result.error()) << "\n";
        return 1;
    }
    const eval::OddsCounts& counts = result.value();
    // Entry i of the counts belongs to pocket i, so the lines come out in the order the pockets
    // were given; totalHands is common to all of them.
    for (std::size_t i = 0; i < request.pockets.size(); ++i) {
        const double percent = eval::odds_percent(counts.wins[i], counts.ties[i], counts.totalHands);
        std::cout << request.pockets[i] << "  wins " << counts.wins[i] << "  ties " << counts.ties[i]
                  << "  losses " << counts.losses[i] << "  boards " << counts.totalHands << "  "
                  << eval::format_odds_percent(percent) << "\n";
    }
    return 0;
}
