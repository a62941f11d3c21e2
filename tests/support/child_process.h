#pragma once

// A program the tests and benchmarks run beside themselves: its standard input and output are
// pipes to us, it dies with us, and every way of stopping it ends within a deadline.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::test_support {

struct ChildOptions {
    std::vector<std::string> command{}; // the program's path, then its arguments
    std::filesystem::path error_log{};  // standard error is appended here; empty: shared with ours
    std::optional<int> core{};          // the one CPU core it runs on; empty: any
    // How long a child asked to stop has to end before it is killed.
    std::chrono::milliseconds stop_limit = std::chrono::seconds(20);
};

class ChildProcess {
public:
    explicit ChildProcess(ChildOptions options);
    ~ChildProcess(); // stop()
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // The next line of its output without the line end; empty when none came within `limit` or
    // the output ended.
    std::optional<std::string> read_line(std::chrono::milliseconds limit);
    bool write_line(std::string_view line);

    // The one way a child ends: it is asked (its input closes, or it gets `signal_number`), has
    // stop_limit to end, is then killed, and is always reaped. Returns the wait status; -1 when
    // it never started or has already ended.
    int stop();
    int signal_and_wait(int signal_number);

private:
    int reap_within_stop_limit();
    void discard_output_for(std::chrono::milliseconds limit);

    std::string m_program;
    std::chrono::milliseconds m_stop_limit;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;
};

} // namespace holdem::test_support
