/*
 * Keeps a real and a scaled clock that advance together, once per frame.
 */
#include "client/core/frame/time.h"

namespace holdem::core {

void Time::set_time_scale(double scale) {
    m_time_scale = scale > 0 ? scale : 0;
}

void Time::set_fixed_delta_time(double seconds) {
    if (seconds > 0)
        m_fixed_delta_time = seconds;
}

void Time::advance(double unscaled_seconds) {
    // The comparison is false for NaN. At scale 0.5, a 0.02 second frame adds 0.02 real and 0.01
    // scaled seconds.
    m_unscaled_delta_time = unscaled_seconds > 0 ? unscaled_seconds : 0;
    m_delta_time = m_unscaled_delta_time * m_time_scale;
    m_real_time += m_unscaled_delta_time;
    m_scaled_time += m_delta_time;
    ++m_frame_count;
}

} // namespace holdem::core
