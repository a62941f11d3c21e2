/*
 * Runs three action buttons whose meaning can change while the player is about to press. Bind
 * finds the views and hooks up clicks and the frame loop; each frame the buttons' texts go to
 * m_guard with the time, and Press asks the guard before it passes a click to the host. Bind has
 * to come first, because it sets the host that Press and SetInteractable call.
 */
#include "client/table/betting/action_panel.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/screen/view_binder.h"
#include "client/table/betting/bet_panel_host.h"
#include "common/log.h"

namespace holdem::table {

std::vector<std::string> ActionPanel::Bind(BetPanelHost& host, ActionPanelSprites pictures) {
    m_host = &host;
    sprites = std::move(pictures);
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    // Drops the hooks of an earlier Bind, so a click is not handled twice.
    m_hooks.clear();
    for (int k = 0; k < 3; ++k) {
        const std::string index = std::to_string(k);
        actionButton[k] = views.get<core::Button>("actionButton_" + index);
        actionText[k] = views.get<core::Label>("actionText_" + index);
        actionImg[k] = views.get<core::Image>("actionImg_" + index);
        if (actionButton[k])
            m_hooks.push_back(actionButton[k]->on_click().subscribe([this, k] { Press(k); }));
    }
    callMoney = views.get<core::Label>("callMoney");
    m_loop = core::FrameLoop::current();
    // A first look now, so the guard knows the meanings before the first frame callback.
    observe_meanings();
    if (m_loop)
        m_hooks.push_back(m_loop->add_update([this] { observe_meanings(); }));
    return views.missing();
}

void ActionPanel::Press(int button) {
    // A change made since this frame's look still counts, from now.
    observe_meanings();
    if (!m_guard.accepts(button, now())) {
        log_info("action button " + std::to_string(button) + " changed just now: press ignored");
        return;
    }
    m_host->OnClickActionButton(button);
}

std::string ActionPanel::Meaning(int button) const {
    if (button < 0 || button > 2)
        return {};
    const auto k = static_cast<std::size_t>(button);
    std::string meaning = actionText[k] ? actionText[k]->plain_text() : std::string();
    // The middle button's meaning includes the amount while it is shown: "CALL" and "200" give
    // "CALL 200", so a new amount counts as a change although the button's text stays the same.
    if (k == 1 && callMoney && callMoney->node().active_self())
        meaning += " " + callMoney->plain_text();
    return meaning;
}

void ActionPanel::observe_meanings() {
    const double at = now();
    for (int k = 0; k < 3; ++k)
        m_guard.observe(k, Meaning(k), at);
}

double ActionPanel::now() const {
    return m_loop ? m_loop->time().real_time() : 0.0;
}

void ActionPanel::SetInteractable(bool usable) {
    if (usable)
        ++m_turns_started;
    std::array<std::string, 3> pictures = usable ? sprites.actionSpriteTrue : sprites.actionSpriteFalse;
    // The label is read here, so its text must be set before this call. On "CALL" buttons 1 and 2
    // get the call and raise pictures, while button 0 keeps the usual one.
    if (usable && actionText[1] && actionText[1]->plain_text() == "CALL") {
        pictures[1] = sprites.actionSpriteCall;
        pictures[2] = sprites.actionSpriteRaise;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (actionButton[k])
            actionButton[k]->set_interactable(usable);
        if (actionImg[k])
            actionImg[k]->set_sprite(pictures[k]);
    }
    m_host->SetPreActionTogglesShown(!usable);
}

} // namespace holdem::table
