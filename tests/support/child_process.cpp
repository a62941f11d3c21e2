/*
 * Forks a program with its standard input and output on pipes, exchanges lines with it and brings
 * it to an end. The constructor creates the pipes and forks; the parent keeps one end of each. A
 * value of -1 in m_pid, m_input or m_output means there is nothing left to use. Bytes read beyond
 * a line wait in m_pending for the next read_line. Both ways of stopping finish in
 * reap_within_stop_limit, which discards output, so wanted lines must be read before stopping.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

namespace holdem::test_support {

namespace {

using Clock = std::chrono::steady_clock;

// Runs in the forked child, before the program replaces it; only async-signal-safe calls.
[[noreturn]] void become_the_program(const ChildOptions& options, const std::vector<char*>& argv,
                                     pid_t parent, int input, int output) {
    // A test that crashes or is killed takes its child with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl took effect, and then no death signal would come. A
    // changed parent pid reveals that case.
    if (getppid() != parent)
        _exit(127);
    if (options.core) {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        CPU_SET(*options.core, &cores);
        sched_setaffinity(0, sizeof cores, &cores);
    }
    // The duplicates made by dup2 do not carry O_CLOEXEC, so they survive execv while the original
    // pipe ends close.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    if (!options.error_log.empty()) {
        const int log = open(options.error_log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, which must not run or be flushed twice.
    _exit(127);
}

} // namespace

ChildProcess::ChildProcess(ChildOptions options)
    : m_program(options.command.at(0)), m_stop_limit(options.stop_limit) {
    // This holds for the whole process, and the child inherits it through execv.
    std::signal(SIGPIPE, SIG_IGN); // a dead child's closed pipe must fail a write, not end us
    int to_child[2];
    int from_child[2];
    // O_CLOEXEC keeps our ends out of programs started later. A stray copy of the input's write
    // end would keep this child from seeing end of input when stop closes ours.
    if (pipe2(to_child, O_CLOEXEC) != 0)
        return;
    if (pipe2(from_child, O_CLOEXEC) != 0) {
        close(to_child[0]);
        close(to_child[1]);
        return;
    }
    // Built before the fork because allocating memory is not async-signal-safe in the child. The
    // pointers refer to the strings in options.command.
    std::vector<char*> argv;
    for (auto& argument : options.command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0)
        become_the_program(options, argv, parent, to_child[0], from_child[1]);
    // The parent must drop the child's ends: while it held the output's write end, reading would
    // never report end of file.
    close(to_child[0]);
    close(from_child[1]);
    m_input = to_child[1];
    m_output = from_child[0];
}

ChildProcess::~ChildProcess() {
    stop();
    if (m_output >= 0)
        close(m_output);
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Buffered lines come before the deadline and descriptor checks, so they are returned even
        // with a zero limit. After reading "ok\nsce", this returns "ok" and keeps "sce" for later.
        if (const auto end = m_pending.find('\n'); end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (m_output < 0 || left.count() <= 0)
            return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check instead of ending the
        // call.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(m_output, buffer, sizeof buffer);
        if (got <= 0) {
            close(m_output); // the child closed its output: it is ending
            m_output = -1;
            return std::nullopt;
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

bool ChildProcess::write_line(std::string_view line) {
    if (m_input < 0)
        return false;
    std::string text(line);
    text += '\n';
    return write(m_input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int ChildProcess::stop() {
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
    return reap_within_stop_limit();
}

// The input stays open here, so the child is asked by the signal alone and not by end of input.
int ChildProcess::signal_and_wait(int signal_number) {
    if (m_pid > 0)
        ::kill(m_pid, signal_number);
    return reap_within_stop_limit();
}

int ChildProcess::reap_within_stop_limit() {
    if (m_pid <= 0)
        return -1;
    const auto deadline = Clock::now() + m_stop_limit;
    int status = 0;
    for (;;) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            break;
        if (Clock::now() >= deadline) {
            std::cerr << "note: " << m_program << " had not ended "
                      << std::chrono::duration<double>(m_stop_limit).count()
                      << " s after being asked to stop; killing it\n";
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0); // SIGKILL cannot be refused: this returns
            break;
        }
        discard_output_for(std::chrono::milliseconds(10));
    }
    // Once reaped, the pid may be reused by the system; forgetting it keeps a later
    // signal_and_wait from hitting another process.
    m_pid = -1;
    return status;
}

// Reads and drops what the child writes meanwhile, so a child writing as it ends never blocks on a
// full pipe.
void ChildProcess::discard_output_for(std::chrono::milliseconds limit) {
    m_pending.clear();
    pollfd ready{m_output, POLLIN, 0};
    // With the output already closed, poll watches no descriptor and is simply a sleep of `limit`,
    // which keeps the reaping loop from spinning.
    if (poll(&ready, m_output >= 0 ? 1 : 0, static_cast<int>(limit.count())) <= 0)
        return;
    char buffer[4096];
    if (read(m_output, buffer, sizeof buffer) <= 0) {
        close(m_output);
        m_output = -1;
    }
}

} // namespace holdem::test_support
