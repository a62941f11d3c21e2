#include "client/net/socketio/backoff.h"

#include <algorithm>
#include <cmath>

namespace holdem::net {

Backoff::Backoff(Settings settings, std::function<double()> random01)
    : m_settings(settings), m_random01(std::move(random01)) {}

double Backoff::next_delay() {
    // The exponent stops growing once the cap is reached, so the delay never overflows into
    // infinity (or wraps to zero) after many failed attempts.
    double delay = m_settings.min_seconds * std::pow(m_settings.factor, std::min(m_attempts, 64u));
    if (m_attempts < 1000000)
        ++m_attempts;
    if (m_settings.jitter > 0 && m_random01) {
        const double random = std::clamp(m_random01(), 0.0, 1.0);
        const double deviation = std::floor(random * m_settings.jitter * delay * 1000.0) / 1000.0;
        const bool shorten = (static_cast<int>(std::floor(random * 10)) & 1) == 0;
        delay = shorten ? delay - deviation : delay + deviation;
    }
    return std::clamp(delay, 0.0, m_settings.max_seconds);
}

} // namespace holdem::net
