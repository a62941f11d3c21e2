#pragma once

#include "client/core/scene/ref.h"

#include <string>
#include <vector>

namespace holdem::core {
class Button;
}

namespace holdem::present {

// `OptionButtonGroup`: an option switch drawn by its button's own image, one sprite per state
// (0 and 1 for an on/off setting). Whoever owns it reacts to the button's clicks. When discarded it
// takes its sprite off the button and drops its list.
class OptionButtonGroup {
public:
    OptionButtonGroup() = default;
    OptionButtonGroup(core::Ref<core::Button> button, std::vector<std::string> sprites);
    OptionButtonGroup(OptionButtonGroup&& other) noexcept;
    OptionButtonGroup& operator=(OptionButtonGroup&& other) noexcept;
    OptionButtonGroup(const OptionButtonGroup&) = delete;
    OptionButtonGroup& operator=(const OptionButtonGroup&) = delete;
    ~OptionButtonGroup();

    // Shows sprite `index` on the button; nothing without a button image or outside the list.
    void SetSprite(int index);

    core::Ref<core::Button> m_EventButton;
    std::vector<std::string> m_Sprites;

private:
    void release();
};

} // namespace holdem::present
