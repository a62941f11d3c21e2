#pragma once

#include <functional>

namespace holdem::net {

// Reconnection delays: min * factor^attempt, spread by the jitter share either way, capped at max.
class Backoff {
public:
    struct Settings {
        double min_seconds = 1.0;
        double max_seconds = 5.0;
        double factor = 2.0;
        double jitter = 0.5; // 0..1
    };

    // random01 returns uniformly distributed values in [0, 1).
    Backoff(Settings settings, std::function<double()> random01);

    // The delay before the next attempt; counts the attempt.
    double next_delay();
    void reset() { m_attempts = 0; }
    unsigned attempts() const { return m_attempts; }
    const Settings& settings() const { return m_settings; }

private:
    Settings m_settings;
    std::function<double()> m_random01;
    unsigned m_attempts = 0;
};

} // namespace holdem::net
