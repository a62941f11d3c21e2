#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/listeners.h"

namespace holdem::core {

class Button : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Button>(*this); }

    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable) { m_interactable = interactable; }
    Listeners<>& on_click() { return m_on_click; }
    // A click as the player makes it: ignored unless interactable, enabled and active in the
    // hierarchy. Returns whether the handlers ran.
    bool click();

private:
    bool m_interactable = true;
    Listeners<> m_on_click;
};

} // namespace holdem::core
