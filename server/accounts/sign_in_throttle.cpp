/*
 * Keeps one entry per key with two separate limits: a count of attempts within a one-minute
 * window, and a hold that grows with failures in a row. Admission reads the hold that a reported
 * failure sets and forgiveness clears.
 */
#include "server/accounts/sign_in_throttle.h"

#include <algorithm>

namespace holdem::server {

namespace {

constexpr auto attempt_window = std::chrono::minutes(1);

} // namespace

bool SignInThrottle::failures_expired(const Entry& entry, SteadyTime now) const {
    // Quiet for a whole longest back-off after the last failure and after its back-off ended.
    return now - std::max(entry.last_failure, entry.held_until) >= m_rules.max_backoff;
}

// Both limits must have run out, so a fresh entry would behave just like the erased one.
bool SignInThrottle::stale(const Entry& entry, SteadyTime now) const {
    return failures_expired(entry, now) && now - entry.window_start >= attempt_window;
}

SignInThrottle::Entry& SignInThrottle::entry_for(const std::string& key, SteadyTime now) {
    // Keys come from outside (addresses): forget stale ones whenever the table has grown a lot.
    if (m_entries.size() >= m_sweep_at) {
        std::erase_if(m_entries, [&](const auto& item) { return stale(item.second, now); });
        // The next sweep waits until the table reaches twice the survivors: 3000 left means 6000,
        // while 300 left means the floor of 1024.
        m_sweep_at = std::max<std::size_t>(1024, 2 * m_entries.size());
    }
    return m_entries[key];
}

SignInThrottle::Verdict SignInThrottle::admit(const std::string& key, SteadyTime now) {
    auto& entry = entry_for(key, now);
    if (now < entry.held_until)
        return Verdict::BackingOff;
    // Attempts refused during a hold returned above, so they neither count nor open a window.
    if (now - entry.window_start >= attempt_window) {
        entry.window_start = now;
        entry.attempts_in_window = 0;
    }
    if (entry.attempts_in_window >= m_rules.attempts_per_minute)
        return Verdict::TooManyAttempts;
    ++entry.attempts_in_window;
    return Verdict::Allowed;
}

bool SignInThrottle::failed(const std::string& key, SteadyTime now) {
    auto& entry = entry_for(key, now);
    if (failures_expired(entry, now))
        entry.failures = 0;
    ++entry.failures;
    entry.last_failure = now;
    const int over = entry.failures - m_rules.free_failures;
    if (over <= 0)
        return false;
    // With 5 free failures and a first back-off of 1 s, the 6th failure holds for 1 s, the 7th for
    // 2 s and the 8th for 4 s. The loop stops doubling once the maximum is reached, so a long run
    // of failures cannot overflow the value.
    auto backoff = m_rules.first_backoff;
    for (int i = 1; i < over && backoff < m_rules.max_backoff; ++i)
        backoff *= 2;
    entry.held_until = now + std::min(backoff, m_rules.max_backoff);
    return true;
}

void SignInThrottle::forgive(const std::string& key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    // The attempt window is left alone, so a forgiven key still has its per-minute limit.
    it->second.failures = 0;
    it->second.held_until = {};
}

} // namespace holdem::server
