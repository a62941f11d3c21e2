#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "client/table/betting/misclick_guard.h"

#include <array>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
class FrameLoop;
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
//
// A button whose meaning changed (its word, or the amount to call on the middle one) within the
// last misclick_guard_seconds of real time ignores a press; the panel looks at the meanings in
// every frame of the loop running when it is bound.
class ActionPanel : public core::Component {
public:
    // Binds the views and hooks the buttons up; returns the names that were missing.
    std::vector<std::string> Bind(BetPanelHost& host, ActionPanelSprites pictures);

    // What a click on button 0, 1 or 2 does: OnClickActionButton unless the misclick guard holds.
    // Keys press the buttons, so they come here too.
    void Press(int button);
    // What the button does now: its word, and on the middle one the amount to call while shown.
    std::string Meaning(int button) const;
    // Turns begun (SetInteractable(true) calls) so far.
    int TurnsStarted() const { return m_turns_started; }

    std::array<core::Ref<core::Button>, 3> actionButton;
    std::array<core::Ref<core::Label>, 3> actionText;
    ActionPanelSprites sprites;
    std::array<core::Ref<core::Image>, 3> actionImg;
    core::Ref<core::Label> callMoney;

    // Every button usable or not, with its picture; the pre-action toggles are shown exactly while
    // the buttons are unusable. The labels keep their colour.
    void SetInteractable(bool usable);

private:
    void observe_meanings();
    double now() const;

    BetPanelHost* m_host = nullptr;
    core::FrameLoop* m_loop = nullptr;
    MisclickGuard m_guard;
    int m_turns_started = 0;
    std::vector<core::Subscription> m_hooks;
};

} // namespace holdem::table
