/*
 * Holds an on/off value; a click passes through the same setter as code, so either way handlers
 * run only on a change.
 */
#include "client/core/scene/components/toggle.h"

#include "client/core/scene/node.h"

namespace holdem::core {

void Toggle::set_is_on(bool on, Notify notify) {
    if (m_is_on == on)
        return;
    m_is_on = on;
    if (notify == Notify::Yes)
        m_on_value_changed.invoke(on);
}

bool Toggle::click() {
    if (!m_interactable || !active_and_enabled())
        return false;
    set_is_on(!m_is_on);
    return true;
}

} // namespace holdem::core
