/*
 * Holds the widgets and current choices of the private room form, and wires its buttons to its
 * handlers. The order is bind(), then connect(), then show(): connect() loops over the groups that
 * bind() fills, so calling it earlier would wire no choice buttons. The lobby is held by reference
 * and must outlive the panel.
 */
#pragma once

#include "client/core/scene/ref.h"

#include <vector>

namespace holdem::core {
class Button;
class Label;
class TextField;
class Toggle;
class ViewBinder;
} // namespace holdem::core

namespace holdem::lobby {

class Lobby;

// The panel that prepares a private room: buy-in, table size, speed, ante and an optional PIN.
class CreateSecretRoomPanel {
public:
    explicit CreateSecretRoomPanel(Lobby& lobby) : m_lobby(lobby) {}

    void bind(core::ViewBinder& views);
    // on_click is called with a button reference and a callable without arguments; it must accept
    // a null reference, since bind() keeps entries for buttons the scene lacks.
    template <class OnClick>
    void connect(OnClick&& on_click);

    void show();
    void OnBuyInButtonClilck(int buttonNumber);
    void OnMaxMemberButtonClick(int buttonNumber);
    void OnGameSpeedButtonClilck(int buttonNumber);
    void IsEmptyField();
    void OnConfirmButtonclick();
    void OnCloseButton();

    bool shown() const;
    const core::Ref<core::TextField>& pin_field() const { return enterPin; }
    const core::Ref<core::Button>& confirm_button() const { return confirmButton; }

    // Indexes into the matching group; -1 means nothing has been chosen yet, and choose() then has
    // no old highlight to undo.
    int currentBuyInButton = -1;
    int currentMaxMemberButton = -1;
    int currentGameSpeedButton = -1;

private:
    // Parallel lists: texts[i] is the label on buttons[i], and either may be null.
    struct Group {
        std::vector<core::Ref<core::Button>> buttons;
        std::vector<core::Ref<core::Label>> texts;
    };
    static void choose(Group& group, int& current, int chosen);

    Lobby& m_lobby;
    core::NodeRef m_panel;
    Group buyIn;
    Group maxMember;
    Group gameSpeed;
    core::Ref<core::TextField> enterPin;
    core::Ref<core::Button> confirmButton;
    core::Ref<core::Button> m_close;
    core::Ref<core::Toggle> isAnte_Toggle;
    core::Ref<core::Toggle> fastSpeed_Toggle;
};

template <class OnClick>
void CreateSecretRoomPanel::connect(OnClick&& on_click) {
    // Each handler captures its own copy of i along with this, so the panel must stay at the same
    // address for as long as the buttons can call it.
    for (int i = 0; i < static_cast<int>(buyIn.buttons.size()); ++i)
        on_click(buyIn.buttons[i], [this, i] { OnBuyInButtonClilck(i); });
    for (int i = 0; i < static_cast<int>(maxMember.buttons.size()); ++i)
        on_click(maxMember.buttons[i], [this, i] { OnMaxMemberButtonClick(i); });
    for (int i = 0; i < static_cast<int>(gameSpeed.buttons.size()); ++i)
        on_click(gameSpeed.buttons[i], [this, i] { OnGameSpeedButtonClilck(i); });
    on_click(confirmButton, [this] { OnConfirmButtonclick(); });
    on_click(m_close, [this] { OnCloseButton(); });
}

} // namespace holdem::lobby
