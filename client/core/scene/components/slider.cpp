/*
 * Passes each new value through clamp(), whether it comes from a range change, a direct set or a
 * normalized one, and notifies only when the stored value changes.
 */
#include "client/core/scene/components/slider.h"

#include <algorithm>
#include <cmath>

namespace holdem::core {

double Slider::clamp(double value) const {
    // NaN equals nothing, so if stored it would look like a change on each set.
    if (std::isnan(value))
        value = m_min;
    // The range may run backwards: with min 10 and max 0 the limits are 0 and 10, and normalized 0
    // still means 10.
    const double low = std::min(m_min, m_max);
    const double high = std::max(m_min, m_max);
    value = std::clamp(value, low, high);
    return m_whole_numbers ? std::round(value) : value;
}

void Slider::set_range(double min, double max, Notify notify) {
    m_min = min;
    m_max = max;
    set_value(m_value, notify);
}

void Slider::set_value(double value, Notify notify) {
    const double clamped = clamp(value);
    if (clamped == m_value)
        return;
    m_value = clamped;
    if (notify == Notify::Yes)
        m_on_value_changed.invoke(m_value);
}

double Slider::normalized_value() const {
    if (m_max == m_min)
        return 0;
    return (m_value - m_min) / (m_max - m_min);
}

void Slider::set_normalized_value(double normalized, Notify notify) {
    set_value(m_min + (m_max - m_min) * std::clamp(normalized, 0.0, 1.0), notify);
}

} // namespace holdem::core
