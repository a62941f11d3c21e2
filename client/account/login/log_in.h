#pragma once

#include "client/account/character/character_select.h"
#include "client/account/login/login_text.h"
#include "client/account/nickname/new_user_name.h"
#include "client/core/frame/sequence.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"
#include "client/core/screen/message_panel.h"
#include "client/core/screen/screen.h"
#include "client/core/screen/translation_key.h"
#include "common/json_text.h"

#include <functional>
#include <memory>
#include <string>

namespace holdem::core {
class Button;
class Device;
class Label;
class PreferenceStore;
class Scene;
class TextField;
class Toggle;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class Radis_Connect;
class WebApiClient;
} // namespace holdem::net

namespace holdem::account {

class ReleaseUpdater;

// What the login screen uses; app start-up fills it.
struct LoginServices {
    core::ScreenContext screen;
    core::GameData& data;
    net::Radis_Connect& session;
    net::WebApiClient& web;
    core::PreferenceStore& preferences;
    core::Device& device;
    std::string realtime_url;
    // The operator's identity-verification page.
    std::string identity_page_url;
    std::function<void(bool shown)> set_busy;
    std::function<void()> play_start_sound;
    // The player's language form of a text.
    std::function<std::string(core::TranslationKey)> translate;
    // The self-update of this installation for the version the server named; null (or no
    // function): the client cannot update itself here, and a refused version is only reported.
    std::function<std::unique_ptr<ReleaseUpdater>(std::string server_version)> make_updater;
};

// The inputs' placeholders at each sign-in, and the one of a field found empty.
inline constexpr core::Color placeholder_colour{1, 1, 1, 200.0 / 255};
inline constexpr core::Color missing_input_colour{1, 0, 0, 200.0 / 255};

// The messages of the login screen's panel. OK quits after a maintenance or version-mismatch
// message, and opens the identity page and quits after the identity message.
enum class LoginPanel {
    NetworkLost,
    DuplicateLogin,
    Maintenance,
    VersionMismatch,
    AccountLocked,
    IdentityExpired
};

// The login screen's controller: checks the server state and the client version, signs the
// player in over the web API, announces the player on the realtime connection and enters the
// lobby. Lives on the login scene's canvas and dies with it.
// A new player (a nickname empty or the server's placeholder) is not announced: the character
// panel opens over the owned characters, then the nickname panel, and an accepted name goes on to
// the announcement and the lobby.
class LogIn : public core::Screen, private CharacterHost, private NicknameHost {
public:
    // Between server-state requests while the server reports closed, and between version checks
    // while the version is refused: a closed server is not asked in a tight loop.
    static constexpr double closed_server_retry_seconds = 2.0;
    static constexpr double refused_version_retry_seconds = 2.0;
    // After a server-state request that failed (unreachable, an error status, not JSON).
    static constexpr double failed_state_retry_seconds = 2.0;
    // How long a sent "VersionCheck" may go unanswered before the check starts over.
    static constexpr double version_answer_wait_seconds = 10.0;
    static constexpr double answer_wait_seconds = 10.0;
    // A nickname the server gives a new character: "UserName_" and more than this many characters.
    static constexpr std::size_t generated_nickname_length = 10;

    explicit LogIn(LoginServices services);
    ~LogIn() override;

    void LogInClick();
    void DualLoginPanel_Yes();
    // The version was refused: the self-update starts, once per login screen; where there is none,
    // the player is told and the client quits on OK.
    void VersionUpdate();
    bool updating() const { return m_updater != nullptr; }

    // For a program that signs in as the player would: fills both inputs, then presses the
    // sign-in button (false when it is not interactable).
    void fill_in(std::string id, std::string password);
    bool press_sign_in();

    bool AppLoginChecking = false;
    bool Is_Server_Sate = false;
    bool Focused = false;
    std::string PrevInputID;

    // What the panel currently says; empty when hidden.
    std::string panel_text() const { return m_panel.text(); }
    std::optional<LoginPanel> panel_kind() const { return m_panel.kind(); }
    std::string notice_text() const;
    // The new player's character and nickname panels, while each is open.
    CharacterSelect* new_player_character();
    NewUserName* new_player_nickname();

private:
    void bind(core::ViewBinder& views) override;
    void opened() override;
    void update();
    bool enter_pressed_in_password() const;
    void show_panel(LoginPanel kind, core::TranslationKey text);
    void show_panel_text(LoginPanel kind, std::string text);
    void set_notice(core::TranslationKey text);
    void clear_notice();
    void play_notice(double fade_out_seconds);
    void set_busy(bool shown);
    void colour_placeholder(const core::Ref<core::TextField>& field, core::Color colour);
    void handle_login_answer(const Json& answer, const std::string& login_id);
    void store_login_answer(const Json& login);
    void open_new_player_panels();
    void character_panel_closed() override;
    void nickname_accepted(const std::string& previous, const std::string& name) override;
    void announce_and_enter();

    core::Sequence ask_server_state();
    core::Sequence version_check();
    core::Sequence sign_in();
    core::Sequence failure_notice(core::TranslationKey text);
    core::Sequence enter_lobby();

    LoginServices m_services;
    core::Ref<core::TextField> InputID;
    core::Ref<core::TextField> InputPassword;
    core::Ref<core::Toggle> SaveID;
    core::Ref<core::Label> Notice;
    core::MessagePanel<LoginPanel> m_panel;
    core::Ref<core::Button> LoginButton;
    core::Ref<core::Label> m_version_label;
    core::NodeRef m_new_player_panel;
    CharacterSelect m_character;
    NewUserName m_nickname;
    core::SequenceHandle m_state_request;
    core::SequenceHandle m_notice_animation;
    // The server refused this version at least once and has not accepted it since; until it
    // answers at all, the version is only unknown.
    bool m_version_refused = false;
    std::unique_ptr<ReleaseUpdater> m_updater;
    core::SequenceHandle m_update_run;
    bool m_update_tried = false;
};

// Puts a `LogIn` on a login scene as it starts.
LogIn& open_login_screen(core::Scene& scene, LoginServices services);

} // namespace holdem::account
