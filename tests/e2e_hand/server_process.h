#pragma once

// One real holdem-server process on loopback with a database in a given folder. Its standard
// input is a pipe (operator commands; closing it stops the server), its standard output gives the
// ports and the command answers, and its log goes to a file beside the database.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace holdem::e2e {

class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& directory, const std::filesystem::path& seed_file,
                  std::vector<std::string> extra_args = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool listening() const { return realtime_port != 0 && web_port != 0; }
    // One operator command; its answer line, or empty when none came in time.
    std::string admin(const std::string& command);
    // Sends the signal and waits (bounded) for the process to end; SIGKILL if it does not.
    // Returns the wait status.
    int signal_and_wait(int signal_number);
    // Closes standard input, which stops the server cleanly.
    int stop();
    // The server's log so far, for failure messages.
    std::string log_text() const;

    std::uint16_t realtime_port = 0;
    std::uint16_t web_port = 0;

private:
    std::optional<std::string> read_line(std::chrono::milliseconds limit);
    int wait_for_exit();

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;
    std::filesystem::path m_log;
};

} // namespace holdem::e2e
