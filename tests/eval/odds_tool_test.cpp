/*
 * Tests the odds command line at two levels. parse() feeds argument lists straight to
 * parse_command_line and looks at which alternative comes back, a request or a usage error. run()
 * starts the built program through a shell and checks its exit status and what it prints.
 */
#include "tools/holdem_odds/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace holdem::odds_tool {
namespace {

std::variant<OddsRequest, UsageError> parse(std::vector<std::string_view> arguments) {
    return parse_command_line(arguments);
}

TEST(OddsTool, ReadsBoardAndPocketsInEitherSpelling) {
    // Whatever the spelling, cards come out in one form: "Ts" becomes "10s", and "QdQc" gains a
    // space between its cards.
    auto parsed = parse({"--board", "Ts 7s 2c", "As Ks", "QdQc", "10h 9h"});
    auto* request = std::get_if<OddsRequest>(&parsed);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->board, "10s 7s 2c");
    EXPECT_EQ(request->pockets, (std::vector<std::string>{"As Ks", "Qd Qc", "10h 9h"}));
}

TEST(OddsTool, RefusesDealsThatWouldCountWrongly) {
    const std::vector<std::vector<std::string_view>> refused{
        {"As Ks", "As Qc"},                                 // a card in two pockets
        {"--board", "As 7s 2c", "As Ks", "Qd Qc"},          // a board card in a pocket
        {"--board", "2c 3c 4c 5c 6c 7c", "As Ks", "Qd Qc"}, // six board cards
        {"As Ks", "Qd Xc"},                                 // unreadable card
        {"As Ks", "Qd 1c"},                                 // a "1" that is not a ten
        {"As Ks", "Qd"},                                    // one card
        {"As Ks", "Qd Qc Qh"},                              // three cards
        {"As Ks"},                                          // one player
        {"--board"},                                        // no board after the option
        {"--board", "2c", "--board", "3c", "As Ks", "Qd Qc"},
        {"--turbo", "As Ks", "Qd Qc"},
    };
    for (const auto& arguments : refused) {
        // Just the first argument is traced, so several of these cases show up under the same
        // label.
        SCOPED_TRACE(arguments.front());
        EXPECT_TRUE(std::holds_alternative<UsageError>(parse(arguments)));
    }
}

std::string run(const std::string& command, int& status) {
    // The smart pointer closes the pipe if building the output throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    // release() gives up ownership first, so the pipe is closed once, here, where the exit status
    // can be read.
    status = pclose(pipe.release());
    return output;
}

TEST(OddsTool, PrintsOneLinePerPlayerAndFailsLoudly) {
    const std::string tool = std::string(HOLDEM_BINARY_DIR) + "/bin/holdem-odds";
    int status = 0;
    // Error output is dropped so that the comparison below sees standard output alone.
    const std::string output = run(tool + " --board 'Ts 7s 2c' 'As Ks' 'Qd Qc' 2>/dev/null", status);
    EXPECT_EQ(status, 0);
    // Two cards are to come from 45, which makes 990 boards; 539 + 451 adds up to that, and 539 /
    // 990 is 54.4 percent.
    EXPECT_EQ(output, "As Ks  wins 539  ties 0  losses 451  boards 990  54.4 %\n"
                      "Qd Qc  wins 451  ties 0  losses 539  boards 990  45.6 %\n");

    // popen reads standard output, so error output is merged in to find the message on either
    // stream.
    const std::string refused = run(tool + " 'As Ks' 'As Qc' 2>&1", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(refused.find("named twice"), std::string::npos);
}

} // namespace
} // namespace holdem::odds_tool
