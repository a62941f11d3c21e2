#pragma once

#include "client/core/scene/ref.h"

#include <optional>
#include <string>

namespace holdem::core {
class Button;
class TextField;
class ViewBinder;
} // namespace holdem::core

namespace holdem::lobby {

class Lobby;

// The PIN prompt of a protected room. The server checks the PIN: confirming asks for the room's
// players with the typed PIN, and the prompt waits for that answer.
class EnterPinPanel {
public:
    explicit EnterPinPanel(Lobby& lobby) : m_lobby(lobby) {}

    void bind(core::ViewBinder& views);

    // Shows the prompt for a protected room; `password` is the server's marker for it.
    void OpenPanel(std::string password);
    void IsEmptyField(const std::string& value);
    void OnConfirmButton();
    void OnCloseButton();

    // The answer to the "RequestUserList" it sent: false when the PIN was wrong (the prompt stays
    // open with its text), true when the prompt closed. Nothing when no confirm is waiting.
    std::optional<bool> answered(bool wrong_password);

    bool shown() const;
    bool waiting() const { return m_waiting; }
    const core::Ref<core::Button>& confirm_button() const { return confirmButton; }
    const core::Ref<core::Button>& close_button() const { return m_close; }
    const core::Ref<core::TextField>& field() const { return enterPin; }

private:
    void hide();

    Lobby& m_lobby;
    core::NodeRef m_panel;
    core::Ref<core::TextField> enterPin;
    core::Ref<core::Button> confirmButton;
    core::Ref<core::Button> m_close;
    std::optional<std::string> PSWD;
    bool m_waiting = false;
};

} // namespace holdem::lobby
