#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "common/json_text.h"

#include <functional>
#include <string>

namespace holdem::core {
class Button;
class Device;
class FrameLoop;
class Label;
class Node;
class PreferenceStore;
class TextField;
class Toggle;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class Radis_Connect;
class WebApiClient;
} // namespace holdem::net

namespace holdem::account {

// What the login screen uses; app start-up fills it.
struct LoginServices {
    core::FrameLoop& loop;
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
    // Translates a player-visible English text.
    std::function<std::string(std::string_view)> translate;
};

// Texts the screen shows (English keys of the translation table).
namespace login_text {
inline constexpr std::string_view network_lost =
    "The network connection is unstable. Please try to connect again.";
inline constexpr std::string_view duplicate_login =
    "The connection was terminated because a duplicate login was detected.";
inline constexpr std::string_view maintenance = "Server maintenance in progress.";
inline constexpr std::string_view version_mismatch = "Version mismatch with server. If the automatic update "
                                                     "does not proceed, please reinstall it from the site.";
inline constexpr std::string_view not_recognized =
    "Your ID and password are not recognized. Please try again.";
inline constexpr std::string_view locked =
    "The account was locked because \nthe password was incorrectly entered more than 5 times.";
inline constexpr std::string_view please_wait = "Please wait...";
inline constexpr std::string_view try_again = "Please try again.";
// Shown as it is, untranslated.
inline constexpr std::string_view identity_expired =
    "본인인증 기간이 만료되었습니다. 홈페이지에서 다시 본인인증을 해주시기바랍니다.";
} // namespace login_text

// The login screen's controller: checks the server state and the client version, signs the
// player in over the web API, announces the player on the realtime connection and enters the
// lobby. Lives on a node of the login scene and dies with it.
class LogIn : public core::Component {
public:
    // Between server-state requests while the server reports closed, and between version checks
    // while the version is refused: a closed server is not asked in a tight loop.
    static constexpr double closed_server_retry_seconds = 2.0;
    static constexpr double refused_version_retry_seconds = 2.0;
    static constexpr double answer_wait_seconds = 10.0;
    // A nickname the server gives a new character: "UserName_" and more than this many characters.
    static constexpr std::size_t generated_nickname_length = 10;

    explicit LogIn(LoginServices services);
    ~LogIn() override;

    void awake() override;

    void LogInClick();
    void DualLoginPanel_Yes();
    // The version was refused: on this platform the update is a reinstall, so the player is told
    // and the client quits on OK.
    void VersionUpdate();

    bool AppLoginChecking = false;
    bool Is_Server_Sate = false;
    bool Focused = false;
    std::string PrevInputID;

    // What the panel currently says; empty when hidden.
    std::string panel_text() const;
    std::string notice_text() const;

private:
    void bind_views();
    void update();
    void show_panel(std::string_view english);
    void show_panel_text(std::string text);
    void set_notice(std::string_view english);
    void play_notice(double fade_out_seconds);
    void hide_busy();
    void request_server_state();
    void handle_login_answer(const Json& answer, const std::string& login_id);
    void store_login_answer(const Json& login);

    core::Sequence version_check();
    core::Sequence sign_in();
    core::Sequence failure_notice(std::string_view english);
    core::Sequence enter_lobby();

    LoginServices m_services;
    core::Ref<core::TextField> InputID;
    core::Ref<core::TextField> InputPassword;
    core::Ref<core::Toggle> SaveID;
    core::Ref<core::Label> Notice;
    core::Ref<core::Node> DualLogin;
    core::Ref<core::Label> m_panel_label;
    core::Ref<core::Button> LoginButton;
    core::Ref<core::Label> m_version_label;
    bool m_quit_on_ok = false;
    double m_next_state_request_at = 0;
    core::SequenceHandle m_notice_animation;
    core::Subscription m_update;
};

// Binds a `LogIn` to every login scene when it starts.
core::Subscription attach_login_screens(LoginServices services);

} // namespace holdem::account
