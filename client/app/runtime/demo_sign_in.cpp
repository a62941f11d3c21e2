/*
 * Brings a demo account from the login screen to the lobby, one small step a frame. Each frame
 * reads the session data and the active scene afresh, reports a wait that lasts too long, and then
 * looks in turn for the lobby, an error panel, a new player's panels and a failure notice before
 * it signs in. The flags kept between frames make sure that a step already taken is not repeated
 * while its answer is still on the way. The caller goes on calling while the state is Waiting.
 */
#include "client/app/runtime/demo_sign_in.h"

#include "client/account/login/log_in.h"
#include "client/app/runtime/client_runtime.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/net/session/scene_names.h"
#include "client/present/localisation/translation_instance.h"
#include "common/json_text.h"
#include "common/possession.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace holdem::app {
namespace {

// How long one and the same reason must last before it is told.
constexpr double tell_wait_after_seconds = 5.0;

// The screen's texts are compared with their translated form, because a comparison with the
// English key would miss them in another language.
std::string translated(core::TranslationKey text) {
    return present::TranslationInstance::instance().Item(text.english);
}

// Which server the sign-in is waiting for, in the player's terms; empty when it waits for none.
std::string awaited_server(const core::GameData& data, const core::EndpointSettings& endpoints,
                           std::string_view scene, bool signed_in_clicked) {
    // The checks follow the order of the sign-in, so the first step still unanswered is the one
    // named. Outside the login scene no reason is given.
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
    // Parsing without exceptions turns a missing or malformed file into a value that is not an
    // array, so both end as "no account" below.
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

// The flush after each line lets a program reading the output through a pipe see it at once.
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
        // A new reason restarts the clock: one that begins at 2 s is told at 7 s, but if it
        // changes at 4 s the new one is told at 9 s. An empty reason passes here too and clears
        // the old one.
        m_reason = std::move(reason);
        m_reason_since = now;
        m_reason_told = false;
    }
    if (!m_reason.empty() && !m_reason_told && now - m_reason_since >= tell_wait_after_seconds) {
        say("waiting: " + m_reason + "; is the server running?");
        m_reason_told = true;
    }
    // The scene alone is not enough; the session must be connected as well. The line is printed
    // once, while InLobby is returned on every such frame.
    if (net::is_lobby_scene(scene) && data.Node_Connection) {
        if (!m_told_lobby)
            say("in the lobby as " + data.User_Name.value_or("") + ", account " +
                data.User_Account_ID.value_or("") + ", character " + std::to_string(data.User_Character));
        m_told_lobby = true;
        return SignInState::InLobby;
    }
    auto* login = m_runtime.open_screens().find<account::LogIn>();
    if (!login)
        return SignInState::Waiting;
    // A panel ends the attempt before anything else on the login screen is touched.
    if (const std::string panel = login->panel_text(); !panel.empty()) {
        say("panel: " + panel);
        return SignInState::Failed;
    }
    // An empty result means that no new player's panel is open, and the frame goes on to the
    // ordinary sign-in.
    if (const auto step = new_player_step(*login))
        return *step;
    const std::string notice = login->notice_text();
    // Only these two notices count as failure; with any other text the sign-in carries on.
    if (notice == translated(account::login_text::not_recognized) ||
        notice == translated(account::login_text::try_again)) {
        say("notice: " + notice);
        return SignInState::Failed;
    }
    if (m_signed_in_clicked || !data.Version_Check)
        return SignInState::Waiting;
    login->fill_in(m_account.email, m_account.password);
    // A press that is not taken leaves m_signed_in_clicked false, so the next frame fills in the
    // fields and tries again.
    if (!login->press_sign_in())
        return SignInState::Waiting;
    say("version accepted; signing in");
    m_signed_in_clicked = true;
    return SignInState::Waiting;
}

std::optional<SignInState> DemoSignIn::new_player_step(account::LogIn& login) {
    if (auto* panel = login.new_player_character()) {
        // The panel can stay open for some frames after the choice. The flag is set before the
        // clicks, so they are made on one frame only.
        if (m_character_chosen)
            return SignInState::Waiting;
        m_character_chosen = true;
        const auto& views = panel->views();
        const auto& character = m_choices.character;
        if (!character) {
            say("new player: character panel open; back");
            if (views.backButton)
                views.backButton->click();
            return SignInState::Waiting;
        }
        // Text that is no number becomes 0 and "3x" becomes 3. The range check that follows must
        // stay ahead of the array access, since the number comes straight from the command line.
        const int number = std::atoi(character->c_str());
        const auto& button = is_character_number(number)
                                 ? views.characterSlots[static_cast<std::size_t>(number)].button
                                 : core::Ref<core::Button>();
        // The second click is made only if the first was taken; a missing slot or either click
        // refused fails the sign-in.
        if (!button || !button->click() || !button->click()) {
            say("new player: character " + *character + " is not offered");
            return SignInState::Failed;
        }
        say("new player: character " + *character + " chosen");
        return SignInState::Waiting;
    }
    if (auto* panel = login.new_player_nickname()) {
        const auto& input = panel->inputField();
        const auto& nickname = m_choices.nickname;
        if (!nickname) {
            say("new player: nickname panel open");
            return SignInState::Failed;
        }
        // A taken name is reported through the input's placeholder. It is looked at only after a
        // name has been applied, so that it is read as the answer to that name.
        if (m_nickname_applied && input && input->placeholder() == translated(account::name_taken)) {
            say("nickname: " + input->placeholder());
            return SignInState::Failed;
        }
        // While the input or the Apply button is missing, nothing is marked as done and a later
        // frame tries again.
        if (!m_nickname_applied && input && panel->Apply()) {
            input->set_text(*nickname);
            // The text must be set before the click, which applies what the field holds. The
            // click's result decides whether the name counts as applied.
            m_nickname_applied = panel->Apply()->click();
            say(m_nickname_applied ? "new player: nickname " + *nickname + " applied"
                                   : "new player: nickname " + *nickname + " not accepted by the input");
            if (!m_nickname_applied)
                return SignInState::Failed;
        }
        return SignInState::Waiting;
    }
    return std::nullopt;
}

} // namespace holdem::app
