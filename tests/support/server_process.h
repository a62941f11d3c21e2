#pragma once

// One real holdem-server process on loopback, on ephemeral ports, with its database in a given
// folder. Its standard input takes operator commands (closing it stops the server), its standard
// output gives the ports and the command answers, and its log goes to server.log beside the
// database. It stops as every child of ours does (see ChildProcess).

#include "tests/support/child_process.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace holdem::test_support {

// Server arguments for a repeatable deal: test mode and a test deck seeded with `seed`. Every room
// then deals its k-th hand from the same deck, so the same seating gets the same cards in every run.
std::vector<std::string> test_deck_arguments(std::uint64_t seed);

class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& directory, const std::filesystem::path& seed_file,
                  std::vector<std::string> extra_args = {});

    bool listening() const { return realtime_port != 0 && web_port != 0; }
    // One operator command; its answer line, or empty when none came in time.
    std::string admin(const std::string& command);
    int stop() { return m_process.stop(); }
    int signal_and_wait(int signal_number) { return m_process.signal_and_wait(signal_number); }
    // The server's log so far, for failure messages.
    std::string log_text() const;

    std::uint16_t realtime_port = 0;
    std::uint16_t web_port = 0;

private:
    std::filesystem::path m_log;
    ChildProcess m_process;
};

} // namespace holdem::test_support
