#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/listeners.h"

namespace holdem::core {

class Toggle : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Toggle>(*this); }

    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable) { m_interactable = interactable; }
    bool is_on() const { return m_is_on; }
    // Handlers run only when the value changes.
    void set_is_on(bool on, Notify notify = Notify::Yes);
    Listeners<bool>& on_value_changed() { return m_on_value_changed; }
    // The player's click: flips the value when interactable and active.
    bool click();

private:
    bool m_interactable = true;
    bool m_is_on = false;
    Listeners<bool> m_on_value_changed;
};

} // namespace holdem::core
