#include "server/accounts/password_checker.h"

#include "server/accounts/password_hash.h"

#include <sys/resource.h>
#include <unistd.h>

namespace holdem::server {

PasswordWorkers::PasswordWorkers(int threads, std::size_t max_waiting, Deliver deliver)
    : m_max_waiting(max_waiting), m_deliver(std::move(deliver)) {
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

PasswordWorkers::~PasswordWorkers() {
    stop();
}

bool PasswordWorkers::check(std::string password, std::string encoded_hash, Verdict verdict) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_threads.empty() || m_waiting.size() >= m_max_waiting)
            return false;
        m_waiting.push_back({std::move(password), std::move(encoded_hash), std::move(verdict)});
    }
    m_wake.notify_one();
    return true;
}

void PasswordWorkers::stop() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void PasswordWorkers::work() {
#if defined(__linux__)
    // Below the game logic (Linux gives each thread its own nice value): when CPUs are short,
    // tables and lobby answers go first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        const bool matches = verify_password(job.password, job.encoded_hash);
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        // Delivered under the lock so that stop() never returns with a verdict on its way.
        m_deliver([verdict = std::move(job.verdict), matches] { verdict(matches); });
    }
}

} // namespace holdem::server
