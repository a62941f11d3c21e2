#include "client/account/login/log_in.h"

#include "client/core/device.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/preference_store.h"
#include "client/core/realtime.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/util/custom_function.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/event_names.h"
#include "common/version.h"

namespace holdem::account {
namespace {

constexpr std::string_view id_preference = "ID";

template <class T>
core::Ref<T> find_component(core::Node& root, std::string_view name) {
    core::Node* node = root.name() == name ? &root : root.find_by_name(name);
    if (!node) {
        log_warning("login screen: no node " + std::string(name));
        return {};
    }
    T* component = node->get<T>();
    return component ? core::ref_of(*component) : core::Ref<T>{};
}

std::size_t code_points(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

std::string text_of(const core::Ref<core::TextField>& field) {
    return field ? field->text() : std::string();
}

} // namespace

LogIn::LogIn(LoginServices services) : m_services(std::move(services)) {}

LogIn::~LogIn() = default;

void LogIn::awake() {
    bind_views();
    auto& data = m_services.data;

    data.ClearAll();
    m_services.session.SocketComponent().close();

    if (auto remembered = m_services.preferences.get(id_preference)) {
        if (SaveID)
            SaveID->set_is_on(true);
        if (InputID)
            InputID->set_text(*remembered);
        PrevInputID = *remembered;
        Focused = true;
    }
    set_notice("");

    if (data.Server_Sate && !data.Network_Connection) {
        show_panel(login_text::network_lost);
    } else if (data.Server_Sate && data.DualLogin_Check) {
        data.DualLogin_Check = false;
        show_panel(login_text::duplicate_login);
    } else if (!data.Server_Sate) {
        show_panel(login_text::maintenance);
    }
    data.Server_Sate = false;

    m_update = m_services.loop.add_update([this] { update(); });
}

void LogIn::bind_views() {
    core::Node& root = node();
    InputID = find_component<core::TextField>(root, "InputID");
    InputPassword = find_component<core::TextField>(root, "InputPassword");
    SaveID = find_component<core::Toggle>(root, "SaveID");
    Notice = find_component<core::Label>(root, "Notice");
    LoginButton = find_component<core::Button>(root, "LoginButton");
    m_panel_label = find_component<core::Label>(root, "DualLoginText");
    m_version_label = find_component<core::Label>(root, "Version");
    if (auto* panel = root.find_by_name("DualLogin")) {
        DualLogin = panel->ref();
        panel->set_active(false);
    }
    if (LoginButton)
        LoginButton->on_click().add([this] { LogInClick(); });
    if (auto ok = find_component<core::Button>(root, "DualLoginOK"))
        ok->on_click().add([this] { DualLoginPanel_Yes(); });
    for (const auto& field : {InputID, InputPassword})
        if (field)
            field->set_placeholder(m_services.translate(field->placeholder()));
    if (m_version_label)
        m_version_label->set_text("v" + std::string(client_version()));
}

std::string LogIn::panel_text() const {
    if (!DualLogin || !DualLogin->active_self())
        return {};
    return m_panel_label ? m_panel_label->text() : std::string();
}

std::string LogIn::notice_text() const {
    return Notice ? Notice->text() : std::string();
}

void LogIn::show_panel(std::string_view english) {
    show_panel_text(m_services.translate(english));
}

void LogIn::show_panel_text(std::string text) {
    log_info("login panel: " + text);
    if (m_panel_label)
        m_panel_label->set_text(std::move(text));
    if (DualLogin)
        DualLogin->set_active(true);
}

void LogIn::set_notice(std::string_view english) {
    if (Notice)
        Notice->set_text(english.empty() ? std::string() : m_services.translate(english));
}

void LogIn::play_notice(double fade_out_seconds) {
    m_notice_animation.stop();
    if (!Notice)
        return;
    m_notice_animation = sequences().start(core::CustomFunction::TextAlpha_Bounce(
        Notice, {1, 0}, {0, fade_out_seconds}, 1, {0, 2, 0}, core::FadeOrder::InThenOut));
}

void LogIn::hide_busy() {
    if (m_services.set_busy)
        m_services.set_busy(false);
}

void LogIn::update() {
    auto& data = m_services.data;
    if (!data.Network_Connection) {
        if (LoginButton)
            LoginButton->set_interactable(false);
        return;
    }
    if (!data.Server_Sate) {
        if (!Is_Server_Sate && m_services.loop.time().real_time() >= m_next_state_request_at)
            request_server_state();
        return;
    }
    if (LoginButton && !LoginButton->interactable()) {
        LoginButton->set_interactable(true);
        return;
    }
    if (!data.Version_Check && data.Is_Version_Check == 0) {
        data.Is_Version_Check = 1;
        m_services.session.SocketComponent().connect(m_services.realtime_url);
        sequences().start(version_check());
    }
}

void LogIn::request_server_state() {
    Is_Server_Sate = true;
    auto& data = m_services.data;
    const std::string url = data.Sever.value_or("") + "Login/GameState.php";
    sequences().start(m_services.web.ServerCommunication(url, std::nullopt, [this](const Json& answer) {
        Is_Server_Sate = false;
        if (json_int(json_member(answer, "GameState"), "GameServer") ==
            protocol::code(protocol::GameServerState::Closed)) {
            log_info("게임 서버가 닫혀있습니다.");
            show_panel(login_text::maintenance);
            m_next_state_request_at = m_services.loop.time().real_time() + closed_server_retry_seconds;
            return;
        }
        m_services.data.Server_Sate = true;
    }));
}

core::Sequence LogIn::version_check() {
    auto& data = m_services.data;
    auto confirmed = core::wait_until([this] { return m_services.session.Connection; });
    co_await confirmed;
    m_services.session.SocketEmit(protocol::event::VersionCheck);
    auto answered = core::wait_until([&data] { return data.Is_Version_Check == 2; });
    co_await answered;
    if (!data.Version_Check) {
        VersionUpdate();
        co_await core::wait_real_seconds(refused_version_retry_seconds);
    }
    data.Is_Version_Check = 0;
}

void LogIn::VersionUpdate() {
    log_warning("client version refused by the server");
    m_quit_on_ok = true;
    show_panel(login_text::version_mismatch);
}

void LogIn::LogInClick() {
    if (m_services.play_start_sound)
        m_services.play_start_sound();
    if (!SaveID || !SaveID->is_on()) {
        m_services.preferences.remove(id_preference);
        m_services.preferences.save();
    }
    Focused = false;
    sequences().start(sign_in());
}

core::Sequence LogIn::sign_in() {
    auto& data = m_services.data;
    if (m_services.set_busy)
        m_services.set_busy(true);
    if (!data.Server_Sate) {
        hide_busy();
        Is_Server_Sate = false;
        m_next_state_request_at = 0;
        co_return;
    }
    if (!data.Version_Check) {
        hide_busy();
        show_panel(login_text::version_mismatch);
        co_return;
    }
    if (AppLoginChecking)
        co_return;

    set_notice(login_text::please_wait);
    play_notice(answer_wait_seconds);
    AppLoginChecking = true;

    const std::string login_id = text_of(InputID);
    if (login_id.empty()) {
        log_info("ID 확인");
        co_await failure_notice(login_text::not_recognized);
        co_return;
    }
    if (text_of(InputPassword).empty()) {
        log_info("Password 확인");
        co_await failure_notice(login_text::not_recognized);
        co_return;
    }

    core::HttpForm form;
    form.push_back({"email", login_id});
    form.push_back({"password", text_of(InputPassword)});
    const std::string url = data.Sever.value_or("") + "Login/AppLogin.php";
    // Named locals, not temporaries of the awaited expression: GCC 12 may destroy those twice.
    net::WebCallback on_answer = [this, login_id](const Json& answer) {
        handle_login_answer(answer, login_id);
    };
    core::Sequence call = m_services.web.ServerCommunication(url, std::move(form), std::move(on_answer));
    co_await std::move(call);

    if (!AppLoginChecking) {
        hide_busy();
        co_return;
    }
    co_await core::wait_seconds(answer_wait_seconds);
    set_notice("");
    if (AppLoginChecking)
        co_await failure_notice(login_text::try_again);
}

core::Sequence LogIn::failure_notice(std::string_view english) {
    set_notice(english);
    play_notice(2.5);
    AppLoginChecking = false;
    hide_busy();
    co_return;
}

void LogIn::handle_login_answer(const Json& answer, const std::string& login_id) {
    const Json& login = json_member(answer, "app_login");
    if (!login.is_object()) {
        log_warning("PHP CallBack Erorr");
        return;
    }
    const int ret_code = json_int(login, "retCode");
    auto& data = m_services.data;

    if (ret_code < 0) {
        hide_busy();
        if (ret_code == protocol::code(protocol::SignInCode::UnknownId) ||
            ret_code == protocol::code(protocol::SignInCode::WrongPassword)) {
            set_notice(login_text::not_recognized);
            play_notice(2.5);
        } else if (ret_code == protocol::code(protocol::SignInCode::Locked)) {
            show_panel(login_text::locked);
        }
        AppLoginChecking = false;
        return;
    }
    if (ret_code != protocol::code(protocol::SignInCode::Success))
        return;

    if (json_int(login, "Certification") >= 1) {
        show_panel_text(std::string(login_text::identity_expired));
        hide_busy();
        return;
    }
    store_login_answer(login);
    if (!data.User_UniqueID || data.User_UniqueID->empty()) {
        log_warning("UUID가 없습니다.");
        hide_busy();
        return;
    }
    if (SaveID && SaveID->is_on()) {
        m_services.preferences.set(id_preference, login_id);
        m_services.preferences.save();
    }
    data.User_WebID = login_id;

    const std::string nickname = data.User_Name.value_or("");
    if (nickname.empty() || (nickname.find("UserName_") != std::string::npos &&
                             code_points(nickname) > generated_nickname_length))
        return;

    if (m_services.session.SocketComponent().connected())
        m_services.session.SocketEmit(protocol::event::USER_CONNECT);
    else
        m_services.session.SocketComponent().connect(m_services.realtime_url);
    sequences().start(enter_lobby());
}

void LogIn::store_login_answer(const Json& login) {
    auto& data = m_services.data;
    data.User_UniqueID = json_text(login, "uuID");
    data.User_Account_ID = json_text(login, "Holdem_Account_ID");
    data.User_RealName = json_text(login, "Name");
    data.DualLoginCount = json_int(login, "LoginTemp");
    data.User_Character = json_int(login, "Char_No");
    data.User_Gender = data.User_Character > 6 ? 1 : 0;
    data.Attendance = json_int(login, "Attendance");
    data.AttendanceCount = json_int(login, "Attendance_Count");
    data.User_Level = json_int(login, "PlayerLevel");
    data.User_Point = json_double(login, "PlayerExp");
    data.User_Country = json_text(login, "Country");
    data.User_Total_Money = json_long(login, "Money");
    data.User_Cash = json_int(login, "Cash");
    data.User_PlayerBoll = json_int(login, "Boll");
    data.User_RequiredPoint = json_double(login, "RequiredPoint");
    data.User_PrevRequiredPoint = json_double(login, "PrevRequiredPoint");
    data.User_GoodsPoint = json_int(login, "PlayerPoint");
    data.User_Win = json_int(login, "Win");
    data.User_Lose = json_int(login, "Lose");
    data.User_Limit_Money = json_text(login, "LimitMoney");
    data.User_Limit_Time = json_text(login, "LimitTime");
    data.User_Possession = json_text(login, "Possession");
    // The session token binds the realtime socket and every later web call to this account.
    if (login.contains("Token"))
        data.Token = json_text(login, "Token");
    data.Game_Info_Load();
    if (login.contains("PlayerName"))
        data.User_Name = json_text(login, "PlayerName");
}

core::Sequence LogIn::enter_lobby() {
    auto& data = m_services.data;
    auto& time = m_services.loop.time();
    const double deadline = time.real_time() + answer_wait_seconds;
    auto acknowledged =
        core::wait_until([&] { return data.Node_Connection || time.real_time() >= deadline; });
    co_await acknowledged;
    if (!data.Node_Connection) {
        hide_busy();
        co_return;
    }
    log_info("signed in; entering the lobby");
    auto& session = m_services.session;
    session.process_sequences().start(session.scenes().LoadSceneAsync(net::lobby_scene(data)));
}

void LogIn::DualLoginPanel_Yes() {
    const std::string text = m_panel_label ? m_panel_label->text() : std::string();
    if (DualLogin)
        DualLogin->set_active(false);
    if (m_quit_on_ok || text == m_services.translate(login_text::maintenance)) {
        m_services.device.quit();
        return;
    }
    if (text == login_text::identity_expired) {
        m_services.device.open_url(m_services.identity_page_url);
        m_services.device.quit();
    }
}

core::Subscription attach_login_screens(LoginServices services) {
    auto* scenes = core::SceneManager::current();
    if (!scenes)
        return {};
    return scenes->on_scene_started([services](core::Scene& scene) {
        if (!net::is_login_scene(scene.name()))
            return;
        core::Node* canvas = scene.find("Canvas");
        core::Node& host = canvas ? *canvas : scene.add_root("LogIn");
        host.add<LogIn>(services);
    });
}

} // namespace holdem::account
