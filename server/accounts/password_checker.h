#pragma once

// Password checks away from the logic strand: an Argon2id check takes tens of milliseconds and
// 64 MiB, and every table waits on that strand.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace holdem::server {

class PasswordChecker {
public:
    virtual ~PasswordChecker() = default;
    using Verdict = std::function<void(bool matches)>;
    // Checks `password` against `encoded_hash`; `verdict` runs later, on the logic strand. False,
    // and no verdict ever, when no more checks can be taken now.
    virtual bool check(std::string password, std::string encoded_hash, Verdict verdict) = 0;
};

// A small fixed pool of threads with a bounded queue. Verdicts are handed to `deliver`, which
// moves them onto the logic strand.
class PasswordWorkers final : public PasswordChecker {
public:
    using Deliver = std::function<void(std::function<void()>)>;
    PasswordWorkers(int threads, std::size_t max_waiting, Deliver deliver);
    ~PasswordWorkers() override;
    PasswordWorkers(const PasswordWorkers&) = delete;
    PasswordWorkers& operator=(const PasswordWorkers&) = delete;

    bool check(std::string password, std::string encoded_hash, Verdict verdict) override;
    // Waiting checks are dropped and running ones finish; no verdict is delivered afterwards.
    void stop();

private:
    struct Job {
        std::string password;
        std::string encoded_hash;
        Verdict verdict;
    };
    void work();

    std::size_t m_max_waiting;
    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_waiting;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace holdem::server
