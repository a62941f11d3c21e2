/*
 * Runs the server as a child process, exchanges lines with it over two pipes and reaps it at the
 * end. The constructor forks, executes the program and waits for one line with both ports; without
 * it they stay 0 and listening() is false. Commands and their answers share one stream read by
 * read_line, so a command's answer is taken before the next is sent. Signals and a closed input
 * both end in wait_for_exit, after which m_pid is -1 and another stop returns -1.
 */
#include "tests/e2e_hand/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace holdem::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A sanitizer build migrates the database and starts two listeners: allow it some time.
constexpr std::chrono::seconds start_limit{30};
constexpr std::chrono::seconds answer_limit{10};
constexpr std::chrono::seconds exit_limit{20};

} // namespace

ServerProcess::ServerProcess(const std::filesystem::path& directory, const std::filesystem::path& seed_file,
                             std::vector<std::string> extra_args)
    : m_log(directory / "server.log") {
    std::signal(SIGPIPE, SIG_IGN); // a dead server's closed pipe must fail a write, not end the test
    int to_child[2];
    int from_child[2];
    // Close-on-exec keeps the child from inheriting the write end of its own input, with which it
    // would never see that input end. The copies made by dup2 do not carry the flag and stay open.
    if (pipe2(to_child, O_CLOEXEC) != 0)
        return;
    if (pipe2(from_child, O_CLOEXEC) != 0) {
        close(to_child[0]);
        close(to_child[1]);
        return;
    }
    std::vector<std::string> args = {HOLDEM_SERVER_PROGRAM,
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
                                     "--admin-stdin"};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    // Points into the strings of args, which must not change from here until execv.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string log_path = m_log.string();

    m_pid = fork();
    if (m_pid == 0) {
        // Appending keeps the log of an earlier server started in the same directory.
        const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(to_child[0], STDIN_FILENO);
        dup2(from_child[1], STDOUT_FILENO);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves the test's own buffers and exit handlers
        // alone, and the closed pipe ends the parent's wait for the ports.
        _exit(127);
    }
    // The parent's copies must go: with from_child[1] still open here, reading would never reach
    // the end of the output.
    close(to_child[0]);
    close(from_child[1]);
    m_input = to_child[1];
    m_output = from_child[0];
    if (m_pid < 0)
        return;
    const auto line = read_line(start_limit);
    if (line)
        std::sscanf(line->c_str(), "realtime %hu web %hu", &realtime_port, &web_port);
}

ServerProcess::~ServerProcess() {
    if (m_pid > 0)
        signal_and_wait(SIGKILL);
    if (m_input >= 0)
        close(m_input);
    if (m_output >= 0)
        close(m_output);
}

std::optional<std::string> ServerProcess::read_line(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Looks at the buffer first, as one read may bring several lines; the later ones are then
        // returned without polling.
        if (const auto end = m_pending.find('\n'); end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (m_output < 0 || left.count() <= 0)
            return std::nullopt;
        pollfd fd{m_output, POLLIN, 0};
        // A timeout and an interrupted poll both go back to the top, where the time left is worked
        // out again.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(m_output, buffer, sizeof buffer);
        if (got <= 0) {
            close(m_output); // the server closed its output: it is ending
            m_output = -1;
            return std::nullopt;
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string ServerProcess::admin(const std::string& command) {
    if (m_input < 0)
        return {};
    const std::string line = command + "\n";
    // A partial write counts as failure, and so does a closed pipe, since SIGPIPE is ignored.
    if (write(m_input, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return {};
    return read_line(answer_limit).value_or("");
}

// The limit starts afresh with each line read. Afterwards m_output tells the two outcomes apart:
// -1 at the end of output, still open when time ran out.
int ServerProcess::wait_for_exit() {
    // The output pipe reaches its end when the process is gone; then reap it.
    while (read_line(exit_limit)) {
    }
    if (m_output >= 0)
        ::kill(m_pid, SIGKILL); // no end of output in time: it hangs
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // This is the raw wait status, so 0 means an exit with code 0 and no signal.
    return status;
}

int ServerProcess::signal_and_wait(int signal_number) {
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal_number);
    return wait_for_exit();
}

int ServerProcess::stop() {
    if (m_pid <= 0)
        return -1;
    if (m_input >= 0) {
        close(m_input);
        // Marked as closed so that the destructor does not close it again and admin() returns at
        // once.
        m_input = -1;
    }
    return wait_for_exit();
}

std::string ServerProcess::log_text() const {
    std::ifstream file(m_log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace holdem::e2e
