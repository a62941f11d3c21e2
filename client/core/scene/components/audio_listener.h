#pragma once

#include "client/core/scene/component.h"

namespace holdem::core {

// The scene's ear: while muted, nothing of its scene is heard.
class AudioListener : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<AudioListener>(*this); }

    bool muted() const { return m_muted; }
    void set_muted(bool muted) { m_muted = muted; }

private:
    bool m_muted = false;
};

} // namespace holdem::core
