#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/listeners.h"

#include <string>
#include <vector>

namespace holdem::core {

class Dropdown : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Dropdown>(*this); }

    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable) { m_interactable = interactable; }
    const std::vector<std::string>& options() const { return m_options; }
    // Keeps the value inside the new list (without notifying).
    void set_options(std::vector<std::string> options);
    int value() const { return m_value; }
    // Clamped to the options; handlers run when it changes.
    void set_value(int value, Notify notify = Notify::Yes);
    // The caption of the chosen option; "" when there are none.
    std::string caption() const;
    Listeners<int>& on_value_changed() { return m_on_value_changed; }

private:
    bool m_interactable = true;
    std::vector<std::string> m_options;
    int m_value = 0;
    Listeners<int> m_on_value_changed;
};

} // namespace holdem::core
