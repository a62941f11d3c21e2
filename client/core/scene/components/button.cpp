/*
 * Turns away a click on a blocked or inactive button before any handler runs.
 */
#include "client/core/scene/components/button.h"

#include "client/core/scene/node.h"

namespace holdem::core {

bool Button::click() {
    if (!m_interactable || !active_and_enabled())
        return false;
    m_on_click.invoke();
    return true;
}

} // namespace holdem::core
