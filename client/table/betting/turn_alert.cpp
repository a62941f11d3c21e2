/*
 * Looks in every frame for a local turn running while the window is not in front, and alerts once
 * for it. A changed TurnsStarted() count marks a new turn and rearms m_alerted.
 */
#include "client/table/betting/turn_alert.h"

#include "client/core/device.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/table/betting/action_panel.h"
#include "client/table/props/player_match_sfx_list.h"

namespace holdem::table {

TurnAlert::TurnAlert(core::FrameLoop& loop, core::Device& device, core::Ref<ActionPanel> actions,
                     core::Ref<PlayerMatchSFXList> sounds)
    : m_loop(loop), m_device(device), m_actions(std::move(actions)), m_sounds(std::move(sounds)) {
    // A turn already running now does not count as just begun, so its alert includes the sound.
    if (m_actions)
        m_turn = m_actions->TurnsStarted();
    m_update = m_loop.add_update([this] { update(); });
}

void TurnAlert::update() {
    if (!m_actions)
        return;
    // A turn begun since the last frame's look has just had the table's own turn sound.
    const bool just_begun = m_actions->TurnsStarted() != m_turn;
    if (just_begun) {
        m_turn = m_actions->TurnsStarted();
        m_alerted = false;
    }
    // A turn seen with the window in front stays unalerted, so the alert can still come if the
    // window leaves later.
    if (m_alerted || !turn_running() || m_device.window_in_front())
        return;
    m_alerted = true;
    m_device.request_attention();
    if (!just_begun && m_sounds)
        m_sounds->PlayMainSFX(core::MainPlaying_SFX_List::Myturn);
}

bool TurnAlert::turn_running() const {
    for (const auto& button : m_actions->actionButton)
        if (button && button->interactable())
            return true;
    return false;
}

} // namespace holdem::table
