#pragma once

// Who may try a password now, counted per key (a client address, an account). More than
// `free_failures` failed sign-ins in a row start a back-off that doubles with every further
// failure up to `max_backoff`; once `max_backoff` has passed quietly after the last failure and
// its back-off, the failures are forgotten. Apart from that a key gets at most `attempts_per_minute` tries a
// minute. Runs on the logic strand.

#include "server/util/clock.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace holdem::server {

struct ThrottleRules {
    int free_failures = 5;
    std::chrono::milliseconds first_backoff{1000};
    std::chrono::milliseconds max_backoff{std::chrono::minutes(15)};
    int attempts_per_minute = 10;
};

class SignInThrottle {
public:
    explicit SignInThrottle(ThrottleRules rules) : m_rules(rules) {}

    enum class Verdict { Allowed, BackingOff, TooManyAttempts };
    // Counts the attempt when it is allowed.
    Verdict admit(const std::string& key, SteadyTime now);
    // A failed sign-in; true when it starts a back-off.
    bool failed(const std::string& key, SteadyTime now);
    // A successful sign-in, or the operator's unlock: the failures are forgotten.
    void forgive(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        SteadyTime last_failure{};
        SteadyTime held_until{};
        SteadyTime window_start{};
        int attempts_in_window = 0;
    };

    bool failures_expired(const Entry& entry, SteadyTime now) const;
    bool stale(const Entry& entry, SteadyTime now) const;
    Entry& entry_for(const std::string& key, SteadyTime now);

    ThrottleRules m_rules;
    std::unordered_map<std::string, Entry> m_entries;
    std::size_t m_sweep_at = 1024;
};

} // namespace holdem::server
