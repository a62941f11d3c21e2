/*
 * Records when each button's meaning last changed and measures a press against that moment, so
 * observe and accepts must be given times from the same clock.
 */
#include "client/table/betting/misclick_guard.h"

namespace holdem::table {

void MisclickGuard::observe(int button, const std::string& meaning, double now) {
    if (button < 0 || button >= static_cast<int>(m_buttons.size()))
        return;
    Seen& seen = m_buttons[static_cast<std::size_t>(button)];
    if (seen.known && seen.meaning == meaning)
        return;
    // A first meaning leaves changed_at at minus infinity, so presses are accepted at once.
    if (seen.known)
        seen.changed_at = now;
    seen.meaning = meaning;
    seen.known = true;
}

bool MisclickGuard::accepts(int button, double now) const {
    if (button < 0 || button >= static_cast<int>(m_buttons.size()))
        return false;
    return now - m_buttons[static_cast<std::size_t>(button)].changed_at >= misclick_guard_seconds;
}

} // namespace holdem::table
