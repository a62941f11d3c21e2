/*
 * Lets the player pick one of the characters they own and puts the choice to the server before
 * storing it. InitSetting opens the panel, slot clicks move the highlight and set Prevint, and
 * apply posts that number; an accepted answer leads to close, which writes User_Character and
 * tells the host. BackScreen leaves by the same exit with the old character. bind has to come
 * before InitSetting, since unbound views are skipped and no panel would show.
 */
#include "client/account/character/character_select.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"

#include <string>

namespace holdem::account {

CharacterSelect::CharacterSelect(core::GameData& data, net::WebApiClient& web, CharacterHost& host)
    : m_data(data), m_web(web), m_host(host) {}

void CharacterSelect::bind(CharacterSelectViews views) {
    m_views = std::move(views);
}

bool CharacterSelect::is_open() const {
    return m_views.panel && m_views.panel->active_self();
}

void CharacterSelect::InitSetting() {
    // Entries past the list's end are not owned.
    const OwnedCharacters owned = parse_possession(m_data.User_Possession.value_or(""));
    for (int character = 0; character < character_count; ++character) {
        auto& slot = m_views.characterSlots[static_cast<std::size_t>(character)];
        if (slot.slot)
            slot.slot->set_active(owned[static_cast<std::size_t>(character)]);
        if (slot.dimImage)
            slot.dimImage->set_active(true);
    }
    if (m_views.panel)
        m_views.panel->set_active(true);
    m_highlighted = -1;
    highlight(m_data.User_Character); // outside 0 to 11: nothing
    // Highlighting the current character does not count as choosing it: with Prevint at -1
    // SelectClick sends nothing until a slot has been clicked.
    Prevint = -1;
    cTemp = -1;
    cCount = 0;
    if (m_views.selectButton)
        m_views.selectButton->set_interactable(false);
}

void CharacterSelect::highlight(int character) {
    if (is_character_number(m_highlighted)) {
        auto& previous = m_views.characterSlots[static_cast<std::size_t>(m_highlighted)];
        if (previous.dimImage)
            previous.dimImage->set_active(true);
    }
    m_highlighted = -1;
    if (!is_character_number(character))
        return;
    auto& slot = m_views.characterSlots[static_cast<std::size_t>(character)];
    if (slot.dimImage)
        slot.dimImage->set_active(false);
    m_highlighted = character;
}

core::Sequence CharacterSelect::SelectSlot(int character) {
    highlight(character);
    Prevint = character;
    // Clicking another slot restarts the count. Clicks on 3, 3 count 1, 2 and apply; clicks on 3,
    // 5, 3 count 1 each time and send nothing.
    if (character != cTemp)
        cCount = 0;
    cTemp = character;
    ++cCount;
    if (m_views.selectButton)
        m_views.selectButton->set_interactable(true);
    if (cCount == 2) {
        // Without this reset, a third click after a refused choice would count 3 and miss the test
        // for 2.
        cCount = 0;
        return apply();
    }
    return [](void) -> core::Sequence { co_return; }();
}

core::Sequence CharacterSelect::SelectClick() {
    if (Prevint < 0)
        return [](void) -> core::Sequence { co_return; }();
    return apply();
}

core::Sequence CharacterSelect::apply() {
    const int character = Prevint;
    core::HttpForm form;
    form.push_back({"uuid", m_data.User_UniqueID.value_or("")});
    form.push_back({"ch_no", std::to_string(character)});
    const std::string url = m_data.Sever.value_or("") + protocol::path::ChangeCharacter;
    // Named locals, not temporaries of the awaited expression: GCC 12 may destroy those twice.
    net::WebCallback on_answer = [this](const Json& answer) { handle_answer(answer); };
    core::Sequence call = m_web.ServerCommunication(url, std::move(form), std::move(on_answer));
    co_await std::move(call);
}

void CharacterSelect::handle_answer(const Json& answer) {
    const Json& result = json_member(answer, "changecharacter");
    if (!result.is_object()) {
        log_warning("PHP CallBack Erorr");
        return;
    }
    if (json_int(result, "retCode") == protocol::code(protocol::CharacterCode::Accepted)) {
        close();
        return;
    }
    // A refused choice keeps the panel open.
    log_warning("Not Find Character");
}

void CharacterSelect::BackScreen() {
    // Making Prevint equal to the stored character defeats the comparison in close, so an
    // abandoned click is not saved.
    Prevint = m_data.User_Character;
    close();
}

void CharacterSelect::close() {
    if (m_views.panel)
        m_views.panel->set_active(false);
    for (auto& slot : m_views.characterSlots) {
        if (slot.slot)
            slot.slot->set_active(false);
        if (slot.dimImage)
            slot.dimImage->set_active(true);
    }
    m_highlighted = -1;
    // The range test keeps a Prevint of -1 from being stored as a character.
    if (Prevint != m_data.User_Character && is_character_number(Prevint))
        m_data.User_Character = Prevint;
    // The voice of spoken actions follows the character shown.
    m_data.User_Gender = m_data.User_Character > 6 ? 1 : 0;
    // The host is told last, when the panel is hidden and the character and gender are already up
    // to date for whatever it does next.
    m_host.character_panel_closed();
}

} // namespace holdem::account
