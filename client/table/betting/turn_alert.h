#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/ref.h"

namespace holdem::core {
class Device;
class FrameLoop;
} // namespace holdem::core

namespace holdem::table {

class ActionPanel;
class PlayerMatchSFXList;

// Calls a person whose window is not in front to the local turn (ours). Once per turn (a turn
// runs from the action buttons becoming usable until they are not), the first frame of it with
// the window elsewhere asks for attention and plays the turn sound `Myturn` at once. When the
// turn has only just begun, the table's own turn sound is that sound and is not doubled; a window
// that leaves the front later in the turn hears it then. A window in front gets nothing more.
class TurnAlert {
public:
    // Works in every frame of `loop` from now until destroyed.
    TurnAlert(core::FrameLoop& loop, core::Device& device, core::Ref<ActionPanel> actions,
              core::Ref<PlayerMatchSFXList> sounds);

private:
    void update();
    bool turn_running() const;

    core::FrameLoop& m_loop;
    core::Device& m_device;
    core::Ref<ActionPanel> m_actions;
    core::Ref<PlayerMatchSFXList> m_sounds;
    int m_turn = 0;
    bool m_alerted = false;
    core::Subscription m_update;
};

} // namespace holdem::table
