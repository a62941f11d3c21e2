#include "client/app/runtime/demo_sign_in.h"

#include "client/account/login/log_in.h"
#include "client/app/runtime/client_runtime.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/net/session/scene_names.h"
#include "client/present/localisation/translation_instance.h"
#include "common/json_text.h"

#include <fstream>
#include <iostream>

namespace holdem::app {
namespace {

constexpr double tell_wait_after_seconds = 5.0;

std::string translated(core::TranslationKey text) {
    return present::TranslationInstance::instance().Item(text.english);
}

// Which server the sign-in is waiting for, in the player's terms; empty when it waits for none.
std::string awaited_server(const core::GameData& data, const core::EndpointSettings& endpoints,
                           std::string_view scene, bool signed_in_clicked) {
    if (!net::is_login_scene(scene))
        return {};
    if (!data.Server_Sate)
        return "the web API at " + endpoints.web_base + " does not answer the server-state request";
    if (!data.Version_Check)
        return "the game server at " + endpoints.realtime_url + " does not answer the version check";
    if (signed_in_clicked && !data.Node_Connection)
        return "the sign-in is not answered (web API " + endpoints.web_base + ", game server " +
               endpoints.realtime_url + ")";
    return {};
}

} // namespace

std::optional<DemoAccount> read_demo_account(const std::string& seed_file, const std::string& wanted) {
    std::ifstream in(seed_file);
    const Json seeds = Json::parse(in, nullptr, false);
    if (!seeds.is_array())
        return std::nullopt;
    for (const auto& seed : seeds) {
        DemoAccount account{json_text(seed, "email"), json_text(seed, "password")};
        if (wanted.empty() || account.email == wanted)
            return account;
    }
    return std::nullopt;
}

void say(std::string_view line) {
    std::cout << "[client] " << line << std::endl;
}

SignInState DemoSignIn::frame(double now) {
    auto& data = m_runtime.data();
    core::Scene* active = m_runtime.scenes().active_scene();
    const std::string scene = active ? active->name() : "";
    // Tells once on standard output what the sign-in has been waiting for since a while.
    if (std::string reason = awaited_server(data, m_runtime.endpoints(), scene, m_signed_in_clicked);
        reason != m_reason) {
        m_reason = std::move(reason);
        m_reason_since = now;
        m_reason_told = false;
    }
    if (!m_reason.empty() && !m_reason_told && now - m_reason_since >= tell_wait_after_seconds) {
        say("waiting: " + m_reason + "; is the server running?");
        m_reason_told = true;
    }
    if (net::is_lobby_scene(scene) && data.Node_Connection) {
        if (!m_told_lobby)
            say("in the lobby as " + data.User_Name.value_or("") + ", account " +
                data.User_Account_ID.value_or(""));
        m_told_lobby = true;
        return SignInState::InLobby;
    }
    auto* login = m_runtime.open_screens().find<account::LogIn>();
    if (!login)
        return SignInState::Waiting;
    if (const std::string panel = login->panel_text(); !panel.empty()) {
        say("panel: " + panel);
        return SignInState::Failed;
    }
    const std::string notice = login->notice_text();
    if (notice == translated(account::login_text::not_recognized) ||
        notice == translated(account::login_text::try_again)) {
        say("notice: " + notice);
        return SignInState::Failed;
    }
    if (m_signed_in_clicked || !data.Version_Check)
        return SignInState::Waiting;
    login->fill_in(m_account.email, m_account.password);
    if (!login->press_sign_in())
        return SignInState::Waiting;
    say("version accepted; signing in");
    m_signed_in_clicked = true;
    return SignInState::Waiting;
}

} // namespace holdem::app
