#pragma once

#include <string_view>

namespace holdem::net {

// The server's "busy, ask again" answer is plain text, never a JSON document. Player-written
// text inside a JSON answer (a mail, a nickname) may quote the same words and must not retry.
bool asks_to_retry(std::string_view body);

// Real-time pause before each repeated call: short at first, doubling, capped, so a server that
// keeps asking never spins the client in a tight loop.
class RetryBackoff {
public:
    static constexpr double first_delay_seconds = 0.1;
    static constexpr double max_delay_seconds = 2.0;

    double next_delay() {
        const double delay = m_next;
        m_next = m_next * 2 < max_delay_seconds ? m_next * 2 : max_delay_seconds;
        return delay;
    }

private:
    double m_next = first_delay_seconds;
};

} // namespace holdem::net
