#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <array>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
class Image;
class Label;
} // namespace holdem::core

namespace holdem::table {

class BetPanelHost;

// The action buttons' pictures, as an Image holds them.
struct ActionPanelSprites {
    // Each button while unusable, and while usable.
    std::array<std::string, 3> actionSpriteFalse;
    std::array<std::string, 3> actionSpriteTrue;
    // The middle and right buttons while usable with the middle one reading "CALL".
    std::string actionSpriteCall;
    std::string actionSpriteRaise;
};

// `ActionPanel`: the three action buttons (fold or cancel, check or call, bet, raise or OK) and
// the call amount, on the `actionPanel` node. Nodes bound below it: actionButton_0..2 (Buttons,
// each calling the controller's OnClickActionButton with its number), actionText_0..2 (Labels),
// actionImg_0..2 (Images), callMoney (Label).
class ActionPanel : public core::Component {
public:
    // Binds the views and hooks the buttons up; returns the names that were missing.
    std::vector<std::string> Bind(BetPanelHost& host, ActionPanelSprites pictures);

    std::array<core::Ref<core::Button>, 3> actionButton;
    std::array<core::Ref<core::Label>, 3> actionText;
    ActionPanelSprites sprites;
    std::array<core::Ref<core::Image>, 3> actionImg;
    core::Ref<core::Label> callMoney;

    // Every button usable or not, with its picture; the pre-action toggles are shown exactly while
    // the buttons are unusable. The labels keep their colour.
    void SetInteractable(bool usable);

private:
    BetPanelHost* m_host = nullptr;
    std::vector<core::Subscription> m_hooks;
};

} // namespace holdem::table
