#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/ref.h"

#include <functional>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
class Image;
} // namespace holdem::core

namespace holdem::present {

// `OptionArrowGroup`: a picker over a list of sprites, stepped by a left and a right arrow, its
// choice shown in an image. When discarded it takes the sprites off its arrows and its image, drops
// its list and lets go of the arrows' clicks.
class OptionArrowGroup {
public:
    OptionArrowGroup() = default;
    OptionArrowGroup(core::Ref<core::Button> left, core::Ref<core::Button> right, core::Ref<core::Image> show,
                     std::vector<std::string> sprites);
    OptionArrowGroup(const OptionArrowGroup&) = delete;
    OptionArrowGroup& operator=(const OptionArrowGroup&) = delete;
    ~OptionArrowGroup();

    // Shows sprite `index` in the image; nothing without an image or outside the list.
    void SetSprite(int index);
    // Runs `left` on a click of the left arrow and `right` on the right one, for as long as the
    // picker lives.
    void SetButtonEvent(std::function<void()> left, std::function<void()> right);

    core::Ref<core::Button> m_LeftArrowButton;
    core::Ref<core::Button> m_RightArrowButton;
    core::Ref<core::Image> m_ShowImage;
    std::vector<std::string> m_Sprites;
    int m_Index = 0;

private:
    std::vector<core::Subscription> m_clicks;
};

} // namespace holdem::present
