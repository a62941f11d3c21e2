/*
 * Keeps the chosen index inside the option list, or at 0 when the list is empty, which is what
 * lets caption() index it directly.
 */
#include "client/core/scene/components/dropdown.h"

#include <algorithm>

namespace holdem::core {

void Dropdown::set_options(std::vector<std::string> options) {
    m_options = std::move(options);
    // With index 4 and three new options, the index becomes 2.
    m_value = m_options.empty() ? 0 : std::clamp(m_value, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::set_value(int value, Notify notify) {
    const int clamped = m_options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
    if (clamped == m_value)
        return;
    m_value = clamped;
    if (notify == Notify::Yes)
        m_on_value_changed.invoke(m_value);
}

std::string Dropdown::caption() const {
    if (m_options.empty())
        return {};
    return m_options[static_cast<std::size_t>(m_value)];
}

} // namespace holdem::core
