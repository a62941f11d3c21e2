#pragma once

// The nickname editor: an input that keeps only letters and digits of any script, and an apply
// button that asks the server for the name. Both the lobby's edit popup and a new player's
// sign-in host it; the host decides what an accepted name leads to.

#include "client/core/frame/sequence.h"
#include "client/core/scene/ref.h"
#include "client/core/screen/translation_key.h"
#include "common/json_text.h"

#include <functional>
#include <string>

namespace holdem::core {
class Button;
class TextField;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class WebApiClient;
} // namespace holdem::net

namespace holdem::account {

inline constexpr core::TranslationKey name_taken{"Name already exists."};

class NicknameHost {
public:
    // The server has accepted `name` for the account that went by `previous`.
    virtual void nickname_accepted(const std::string& previous, const std::string& name) = 0;

protected:
    ~NicknameHost() = default;
};

struct NewUserNameServices {
    core::GameData& data;
    net::WebApiClient& web;
    std::function<std::string(core::TranslationKey)> translate;
};

class NewUserName {
public:
    NewUserName(NewUserNameServices services, NicknameHost& host);

    void bind(core::Ref<core::TextField> input, core::Ref<core::Button> apply);

    // The input's change event: anything but letters and digits empties it; apply is
    // interactable exactly when something is left.
    void Apply_Interactable(const std::string& text);
    // Sends the name; the answer arrives within the returned sequence.
    core::Sequence UserNameEdit();
    void handle_answer(const Json& answer, const std::string& name);

    const core::Ref<core::TextField>& inputField() const { return m_input; }
    const core::Ref<core::Button>& Apply() const { return m_apply; }

private:
    NewUserNameServices m_services;
    NicknameHost& m_host;
    core::Ref<core::TextField> m_input;
    core::Ref<core::Button> m_apply;
};

} // namespace holdem::account
