#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/ref.h"

#include <array>
#include <functional>

namespace holdem::core {
class Device;
class FrameLoop;
struct GameData;
class Label;
} // namespace holdem::core

namespace holdem::table {

class ActionPanel;
class BettingPanel;

// The keys of the local turn on a desktop (ours): F presses action button 0 (fold, or the cancel
// of an open bet panel, as the clock's time-out does), C button 1 (check or call), R button 2
// (bet or raise, which opens the bet panel; with it open, its OK, which sends the panel's amount).
// The up and down arrows and a wheel turned over the table move the open panel's slider by
// slider_step. A key acts only while its control is usable, and presses it as a click does, so the
// misclick guard holds for keys too.
//
// While the saved setting `showKeyHints` is on (the default), each action button shows its key in
// a label of its own, `keyHint_0` .. `keyHint_2`, made here when the scene has none.
class TurnKeys {
public:
    // The bet panel of the street being played, or null.
    using CurrentBetPanel = std::function<BettingPanel*()>;

    // Works in every frame of `loop` from now until destroyed.
    TurnKeys(core::FrameLoop& loop, const core::Device& device, const core::GameData& data,
             core::Ref<ActionPanel> actions, CurrentBetPanel bet_panel);

private:
    void update();
    void press(int button);
    void confirm_or_open_bet();
    void show_hints();

    core::FrameLoop& m_loop;
    const core::Device& m_device;
    const core::GameData& m_data;
    core::Ref<ActionPanel> m_actions;
    CurrentBetPanel m_bet_panel;
    std::array<core::Ref<core::Label>, 3> m_hints;
    // Wheel notches not yet a whole step (fine-grained wheels send fractions).
    double m_wheel = 0;
    core::Subscription m_update;
};

} // namespace holdem::table
