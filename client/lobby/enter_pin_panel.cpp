/*
 * Asks for a room's PIN and lets the server judge it. Confirming sends the typed PIN with a user
 * list request and sets m_waiting; answered() then either reopens the prompt for another try or
 * keeps the PIN and closes. That flag ties the steps together: it blocks a second request and
 * tells a reply to this prompt from any other.
 */
#include "client/lobby/enter_pin_panel.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/lobby/lobby.h"
#include "client/lobby/lobby_text.h"
#include "client/net/session/packet.h"
#include "client/net/session/radis_connect.h"
#include "common/protocol/event_names.h"

namespace holdem::lobby {

void EnterPinPanel::bind(core::ViewBinder& views) {
    m_panel = views.node("enterPinPanel");
    enterPin = views.get<core::TextField>("EnterPin");
    confirmButton = views.get<core::Button>("EnterPinConfirm");
    m_close = views.get<core::Button>("EnterPinClose");
    if (m_panel)
        m_panel->set_active(false);
}

bool EnterPinPanel::shown() const {
    return m_panel && m_panel->active_self();
}

void EnterPinPanel::OpenPanel(std::string password) {
    PSWD = std::move(password);
    m_waiting = false;
    if (enterPin)
        enterPin->set_text("", core::Notify::No);
    if (confirmButton)
        confirmButton->set_interactable(false);
    if (m_panel)
        m_panel->set_active(true);
}

void EnterPinPanel::IsEmptyField(const std::string& value) {
    if (confirmButton)
        confirmButton->set_interactable(!value.empty() && !m_waiting);
}

void EnterPinPanel::OnConfirmButton() {
    if (m_waiting || !shown() || !enterPin)
        return;
    m_waiting = true;
    if (confirmButton)
        confirmButton->set_interactable(false);
    m_lobby.set_busy(true);
    m_lobby.services().session.SocketEmit(protocol::event::RequestUserList, {enterPin->text()});
}

std::optional<bool> EnterPinPanel::answered(bool wrong_password) {
    if (!m_waiting)
        return std::nullopt;
    m_waiting = false;
    if (wrong_password) {
        // m_waiting is already false here, so this re-enables confirm if the field still holds
        // text.
        IsEmptyField(enterPin ? enterPin->text() : std::string());
        return false;
    }
    // The PIN has to be read before hide(), which clears the field.
    if (enterPin)
        m_lobby.keep_accepted_pin(enterPin->text());
    hide();
    return true;
}

void EnterPinPanel::OnCloseButton() {
    hide();
}

// Dropping m_waiting here means that a reply arriving after the player closed the prompt gets
// nothing from answered() and cannot accept the PIN.
void EnterPinPanel::hide() {
    m_waiting = false;
    PSWD.reset();
    if (enterPin)
        enterPin->set_text("", core::Notify::No);
    if (m_panel)
        m_panel->set_active(false);
}

} // namespace holdem::lobby
