/*
 * Collects the settings of a private room and hands them to the buy-in step through the shared
 * session data. bind() must run first to find the widgets and hide the panel; show() then resets
 * the choices each time it opens. Each button group passes through choose(), which moves the
 * highlight and records the index. Nothing is written to the session until OnConfirmButtonclick(),
 * so closing the panel leaves the session's room fields as they were.
 */
#include "client/lobby/create_secret_room_panel.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/session/game_data.h"
#include "client/lobby/lobby.h"
#include "client/lobby/lobby_colors.h"
#include "client/lobby/rank_table.h"

#include <string>

namespace holdem::lobby {
namespace {

// Buttons "<prefix>0", "<prefix>1", … for as long as the scene has them, with their first label.
void bind_group(core::ViewBinder& views, std::string_view prefix, int count,
                std::vector<core::Ref<core::Button>>& buttons, std::vector<core::Ref<core::Label>>& texts) {
    // Both vectors get an entry for every index, null where the scene lacks the button or label,
    // so index i means the same choice in both. Entries are appended, so bind() is meant to run
    // once per panel.
    for (int i = 0; i < count; ++i) {
        auto button = views.get<core::Button>(std::string(prefix) + std::to_string(i));
        core::Label* label = button ? button->node().get_in_children<core::Label>() : nullptr;
        buttons.push_back(button);
        texts.push_back(label ? core::ref_of(*label) : core::Ref<core::Label>());
    }
}

} // namespace

void CreateSecretRoomPanel::bind(core::ViewBinder& views) {
    m_panel = views.node("secretRoomPanel");
    bind_group(views, "SecretBuyIn_", 3, buyIn.buttons, buyIn.texts);
    bind_group(views, "SecretMaxMember_", 2, maxMember.buttons, maxMember.texts);
    bind_group(views, "SecretSpeed_", 2, gameSpeed.buttons, gameSpeed.texts);
    enterPin = views.get<core::TextField>("SecretPin");
    confirmButton = views.get<core::Button>("SecretConfirm");
    m_close = views.get<core::Button>("SecretClose");
    isAnte_Toggle = views.get<core::Toggle>("SecretAnte");
    fastSpeed_Toggle = views.get<core::Toggle>("SecretFastSpeed");
    if (m_panel)
        m_panel->set_active(false);
}

bool CreateSecretRoomPanel::shown() const {
    return m_panel && m_panel->active_self();
}

void CreateSecretRoomPanel::show() {
    if (m_panel)
        m_panel->set_active(true);
    // Choosing index 0 through the click handlers also undoes the highlight left from the last
    // time the panel was open.
    OnBuyInButtonClilck(0);
    OnMaxMemberButtonClick(0);
    OnGameSpeedButtonClilck(0);
    if (enterPin)
        enterPin->set_text("", core::Notify::No);
    // Confirm starts disabled on every opening; IsEmptyField() is what enables it again in this
    // class.
    if (confirmButton)
        confirmButton->set_interactable(false);
}

// Moves the highlight from the current choice to the new one. The chosen button is made
// non-interactable, which both marks it and stops it being pressed again. An index outside the
// group, such as the initial -1, touches no widget but is still stored.
void CreateSecretRoomPanel::choose(Group& group, int& current, int chosen) {
    const auto count = static_cast<int>(group.buttons.size());
    // The old choice is restored before the new one is marked. When both are the same, as when
    // show() picks 0 again, the button still ends up disabled with black text; the reverse order
    // would clear the mark.
    if (current >= 0 && current < count) {
        if (group.buttons[current])
            group.buttons[current]->set_interactable(true);
        if (group.texts[current])
            group.texts[current]->node().set_color(white);
    }
    if (chosen >= 0 && chosen < count) {
        if (group.buttons[chosen])
            group.buttons[chosen]->set_interactable(false);
        if (group.texts[chosen])
            group.texts[chosen]->node().set_color(black);
    }
    current = chosen;
}

void CreateSecretRoomPanel::OnBuyInButtonClilck(int buttonNumber) {
    choose(buyIn, currentBuyInButton, buttonNumber);
}
void CreateSecretRoomPanel::OnMaxMemberButtonClick(int buttonNumber) {
    choose(maxMember, currentMaxMemberButton, buttonNumber);
}
void CreateSecretRoomPanel::OnGameSpeedButtonClilck(int buttonNumber) {
    choose(gameSpeed, currentGameSpeedButton, buttonNumber);
}

void CreateSecretRoomPanel::IsEmptyField() {
    if (confirmButton)
        confirmButton->set_interactable(true);
}

void CreateSecretRoomPanel::OnConfirmButtonclick() {
    auto& data = m_lobby.services().data;
    // Button 1 means Beginner and 2 means Junior; any other index, -1 included, falls back to
    // Free.
    const core::Room_Type rank = currentBuyInButton == 1   ? core::Room_Type::Beginner
                                 : currentBuyInButton == 2 ? core::Room_Type::Junior
                                                           : core::Room_Type::Free;
    // The table is indexed by the enum's value, so its rows must stay in the order of Room_Type.
    const auto entry = rank_table[core::enum_value(rank)];
    data.Room_Rank = std::string(core::enum_name(rank));
    data.Room_BuyIn = entry.buy_in;
    // The blind is a fiftieth of the buy-in: 5,000 gives 100.
    data.Room_Blind = entry.buy_in / 50;
    const bool nine = currentMaxMemberButton == 1;
    // The seat count is kept both as a number and as text; the two must change together.
    data.Room_MaxMember = nine ? 9 : 6;
    data.Room_Type = nine ? "9" : "6";
    data.Room_FastSpeed = fastSpeed_Toggle && fastSpeed_Toggle->is_on();
    data.Room_IsAnte = isAnte_Toggle && isAnte_Toggle->is_on();
    data.Room_Password = enterPin ? enterPin->text() : std::string();
    // The room fields have to be filled in before this call, because the buy-in view takes its
    // range from Room_BuyIn when it opens.
    m_lobby.OpenBuyInPanel(true);
    if (m_panel)
        m_panel->set_active(false);
}

void CreateSecretRoomPanel::OnCloseButton() {
    if (m_panel)
        m_panel->set_active(false);
}

} // namespace holdem::lobby
