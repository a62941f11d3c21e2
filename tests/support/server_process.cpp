/*
 * Starts a server child process for tests and talks to it over its standard streams.
 * server_options builds the command line, the constructor waits for the first output line to learn
 * the two ports, and admin() then trades one command line for one answer line. The ports stay 0
 * when no such line arrives, which is what listening() tests.
 */
#include "tests/support/server_process.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace holdem::test_support {

namespace {

// A sanitizer build migrates the database and starts two listeners: allow it some time.
constexpr std::chrono::seconds start_limit{30};
constexpr std::chrono::seconds answer_limit{10};

ChildOptions server_options(const std::filesystem::path& directory, const std::filesystem::path& seed_file,
                            std::vector<std::string> extra_args) {
    // Several I/O threads, as operators run it, so that connections' strands really run in parallel.
    std::vector<std::string> command = {HOLDEM_SERVER_PROGRAM,
                                        "--db",
                                        (directory / "holdem.db").string(),
                                        "--seed",
                                        seed_file.string(),
                                        "--port",
                                        "0",
                                        "--web-port",
                                        "0",
                                        "--password-hash-cost",
                                        "minimal",
                                        "--join-interval",
                                        "0",
                                        "--io-threads",
                                        "4",
                                        "--admin-stdin"};
    command.insert(command.end(), extra_args.begin(), extra_args.end());
    // The same path as m_log, which log_text() reads back.
    return {.command = std::move(command), .error_log = directory / "server.log"};
}

} // namespace

std::vector<std::string> test_deck_arguments(std::uint64_t seed) {
    return {"--test-mode", "--test-deck-seed", std::to_string(seed)};
}

ServerProcess::ServerProcess(const std::filesystem::path& directory, const std::filesystem::path& seed_file,
                             std::vector<std::string> extra_args)
    : m_log(directory / "server.log"),
      m_process(server_options(directory, seed_file, std::move(extra_args))) {
    // sscanf fills the ports from left to right, so a line that breaks off after the first number
    // sets realtime_port alone and listening() stays false.
    if (const auto line = m_process.read_line(start_limit))
        std::sscanf(line->c_str(), "realtime %hu web %hu", &realtime_port, &web_port);
}

// A failed write gives the same empty result as a timeout. One line is read per command, so this
// suits commands that answer with a single line.
std::string ServerProcess::admin(const std::string& command) {
    if (!m_process.write_line(command))
        return {};
    return m_process.read_line(answer_limit).value_or("");
}

// Opens the file anew on each call to pick up what was written since; a file that cannot be opened
// gives empty text.
std::string ServerProcess::log_text() const {
    std::ifstream file(m_log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace holdem::test_support
