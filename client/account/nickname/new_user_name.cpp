/*
 * Lets a player type a nickname and has the server decide on it. Text events keep the field and
 * the apply button in step, UserNameEdit posts the name, and handle_answer runs as the request's
 * callback. An accepted name is written to the shared game data before the host hears of it.
 */
#include "client/account/nickname/new_user_name.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/session/game_data.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "common/player_name.h"
#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"

namespace holdem::account {

// The host is kept by reference, so it must outlive this editor.
NewUserName::NewUserName(NewUserNameServices services, NicknameHost& host)
    : m_services(std::move(services)), m_host(host) {}

void NewUserName::bind(core::Ref<core::TextField> input, core::Ref<core::Button> apply) {
    m_input = std::move(input);
    m_apply = std::move(apply);
    if (m_input)
        m_input->set_character_limit(static_cast<int>(player_name_max_code_points));
    if (m_apply)
        m_apply->set_interactable(false);
}

// One bad character empties the whole field: "ab!" leaves nothing and turns apply off. The button
// follows the field's own text, because `text` is out of date after the clearing.
void NewUserName::Apply_Interactable(const std::string& text) {
    if (!has_only_letters_and_digits(text) && m_input)
        m_input->set_text("");
    if (m_apply)
        m_apply->set_interactable(m_input && !m_input->text().empty());
}

core::Sequence NewUserName::UserNameEdit() {
    const std::string name = m_input ? m_input->text() : std::string();
    if (name.empty())
        co_return;
    auto& data = m_services.data;
    core::HttpForm form;
    form.push_back({"uuid", data.User_UniqueID.value_or("")});
    form.push_back({"newName", name});
    const std::string url = data.Sever.value_or("") + protocol::path::ChangeUserName;
    // Named locals, not temporaries of the awaited expression: GCC 12 may destroy those twice.
    net::WebCallback on_answer = [this, name](const Json& answer) { handle_answer(answer, name); };
    core::Sequence call = m_services.web.ServerCommunication(url, std::move(form), std::move(on_answer));
    co_await std::move(call);
}

void NewUserName::handle_answer(const Json& answer, const std::string& name) {
    const Json& result = json_member(answer, "ChangeUserName");
    const int code = json_int(result, "retCode");
    if (code == protocol::code(protocol::NameChangeCode::Accepted)) {
        // Read before the overwrite below, since the host receives both names.
        const std::string previous = m_services.data.User_Name.value_or("");
        m_services.data.User_Name = name;
        if (m_input) {
            m_input->set_text("");
            m_input->set_placeholder("");
        }
        m_host.nickname_accepted(previous, name);
        return;
    }
    // Clearing the input lets the placeholder show the reason. Other refusals leave the typed name
    // in place and are only logged.
    if (code == protocol::code(protocol::NameChangeCode::NameTaken) && m_input) {
        m_input->set_text("");
        m_input->set_placeholder(m_services.translate(name_taken));
        return;
    }
    log_info("nickname change answered retCode " + std::to_string(code));
}

} // namespace holdem::account
