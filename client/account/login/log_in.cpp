/*
 * Runs the sign-in screen from its first frame until the lobby starts loading. The per-frame
 * update works through network, server state and client version in turn, and sign_in sends no
 * credentials before the last two have passed. handle_login_answer sorts the reply and reports to
 * the waiting sign_in through AppLoginChecking. A new player then goes through the character and
 * nickname panels, whose callbacks return here; both routes end in announce_and_enter and
 * enter_lobby. bind must fill the views before opened wires them.
 */
#include "client/account/login/log_in.h"

#include "client/account/update/release_updater.h"
#include "client/core/device.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/preference_store.h"
#include "client/core/realtime.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/session/game_data.h"
#include "client/core/util/custom_function.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"
#include "common/version.h"

namespace holdem::account {
namespace {

constexpr std::string_view id_preference = "ID";

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A Hangul
// syllable takes three bytes but adds 1, because just its lead byte passes the test. The text is
// assumed to be valid UTF-8.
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

// The base class reads services.screen before the struct is moved from. The two panels take their
// references from m_services, not from the emptied parameter, so m_services has to be initialised
// before them.
LogIn::LogIn(LoginServices services)
    : core::Screen(services.screen), m_services(std::move(services)),
      m_character(m_services.data, m_services.web, *this),
      m_nickname({m_services.data, m_services.web, m_services.translate}, *this) {}

LogIn::~LogIn() {
    // The update's sequence refers to the updater, which goes first.
    m_update_run.stop();
}

void LogIn::bind(core::ViewBinder& views) {
    InputID = views.get<core::TextField>("InputID");
    InputPassword = views.get<core::TextField>("InputPassword");
    SaveID = views.get<core::Toggle>("SaveID");
    Notice = views.get<core::Label>("Notice");
    LoginButton = views.get<core::Button>("LoginButton");
    m_version_label = views.get<core::Label>("Version");
    m_panel.bind(views, {.panel = "DualLogin", .text = "DualLoginText", .ok = "DualLoginOK"});
    m_new_player_panel = views.node("NewUserNamePanel");
    CharacterSelectViews characters{views.node("CharacterSelectPanel"),
                                    {},
                                    views.get<core::Button>("CharacterSelectButton"),
                                    views.get<core::Button>("CharacterBackButton")};
    for (int character = 0; character < character_count; ++character) {
        const auto number = std::to_string(character);
        // The slot's node and its button share one name. For character 3 the lookups are
        // CharacterSlot3, CharacterSlotDim3 and CharacterSlot3 again.
        characters.characterSlots[static_cast<std::size_t>(character)] = {
            views.node("CharacterSlot" + number), views.node("CharacterSlotDim" + number),
            views.get<core::Button>("CharacterSlot" + number)};
    }
    m_character.bind(std::move(characters));
    m_nickname.bind(views.get<core::TextField>("NewUserNameInput"),
                    views.get<core::Button>("NewUserNameApply"));
}

// Connects the clicks first, then resets the session and closes the socket, so that a return to
// this screen starts a fresh sign-in. The reason for the return is shown in a panel before update
// begins to run.
void LogIn::opened() {
    on_click(LoginButton, [this] { LogInClick(); });
    on_click(m_panel.ok_button(), [this] { DualLoginPanel_Yes(); });
    if (const auto& input = m_nickname.inputField()) {
        input->set_placeholder(m_services.translate(core::TranslationKey{input->placeholder()}));
        on(input->on_value_changed(),
           std::function<void(const std::string&)>(
               [this](const std::string& text) { m_nickname.Apply_Interactable(text); }));
    }
    on_click(m_nickname.Apply(), [this] { sequences().start(m_nickname.UserNameEdit()); });
    const auto& characters = m_character.views();
    for (int character = 0; character < character_count; ++character)
        on_click(characters.characterSlots[static_cast<std::size_t>(character)].button,
                 [this, character] { sequences().start(m_character.SelectSlot(character)); });
    on_click(characters.selectButton, [this] { sequences().start(m_character.SelectClick()); });
    on_click(characters.backButton, [this] { m_character.BackScreen(); });
    // The scene file writes the placeholders as keys of the translation table.
    for (const auto& field : {InputID, InputPassword})
        if (field)
            field->set_placeholder(m_services.translate(core::TranslationKey{field->placeholder()}));
    if (m_version_label)
        m_version_label->set_text("v" + std::string(client_version()));

    auto& data = m_services.data;
    // The conditions for the opening panel are read further down, so they see whatever values this
    // call leaves behind.
    data.ClearAll();
    m_services.session.SocketComponent().close();

    // A stored ID doubles as the memory of the toggle: there is no separate preference for it, so
    // finding an ID ticks SaveID as well.
    if (auto remembered = m_services.preferences.get(id_preference)) {
        if (SaveID)
            SaveID->set_is_on(true);
        if (InputID)
            InputID->set_text(*remembered);
        PrevInputID = *remembered;
        Focused = true;
    }
    clear_notice();

    // At most one panel is shown. With Server_Sate set, a lost network wins over a duplicate
    // sign-in; with it unset, the maintenance text is shown whatever the other two flags say.
    if (data.Server_Sate && !data.Network_Connection) {
        show_panel(LoginPanel::NetworkLost, login_text::network_lost);
    } else if (data.Server_Sate && data.DualLogin_Check) {
        // Cleared once reported, or the next opening of this screen could show the same duplicate
        // sign-in again.
        data.DualLogin_Check = false;
        show_panel(LoginPanel::DuplicateLogin, login_text::duplicate_login);
    } else if (!data.Server_Sate) {
        show_panel(LoginPanel::Maintenance, login_text::maintenance);
    }
    // Reset after the tests above have used it. This is what makes update ask the server for its
    // state anew, and sign_in turns presses away until the answer arrives.
    data.Server_Sate = false;

    every_frame([this] { update(); });
}

void LogIn::fill_in(std::string id, std::string password) {
    if (InputID)
        InputID->set_text(std::move(id));
    if (InputPassword)
        InputPassword->set_text(std::move(password));
}

bool LogIn::press_sign_in() {
    return LoginButton && LoginButton->click();
}

std::string LogIn::notice_text() const {
    return Notice ? Notice->text() : std::string();
}

void LogIn::show_panel(LoginPanel kind, core::TranslationKey text) {
    show_panel_text(kind, m_services.translate(text));
}

void LogIn::show_panel_text(LoginPanel kind, std::string text) {
    log_info("login panel: " + text);
    m_panel.show(kind, std::move(text));
}

void LogIn::set_notice(core::TranslationKey text) {
    if (Notice)
        Notice->set_text(m_services.translate(text));
}

void LogIn::clear_notice() {
    if (Notice)
        Notice->set_text("");
}

void LogIn::play_notice(double fade_out_seconds) {
    // Stopping the earlier fade first keeps two animations from driving the same label's alpha at
    // once.
    m_notice_animation.stop();
    if (!Notice)
        return;
    m_notice_animation = sequences().start(core::CustomFunction::TextAlpha_Bounce(
        Notice, {1, 0}, {0, fade_out_seconds}, 1, {0, 2, 0}, core::FadeOrder::InThenOut));
}

void LogIn::colour_placeholder(const core::Ref<core::TextField>& field, core::Color colour) {
    if (field)
        field->set_placeholder_color(colour);
}

void LogIn::set_busy(bool shown) {
    if (m_services.set_busy)
        m_services.set_busy(shown);
}

bool LogIn::enter_pressed_in_password() const {
    return InputPassword && InputPassword->focused() && m_services.device.key_pressed(core::Key::Return);
}

// Takes the gates in order and returns at the first one not yet passed, so a single frame never
// starts both a state request and a version check. Losing the network later disables the button
// again, and the gates are then repeated from the top.
void LogIn::update() {
    auto& data = m_services.data;
    if (enter_pressed_in_password())
        press_sign_in();
    if (!data.Network_Connection) {
        if (LoginButton)
            LoginButton->set_interactable(false);
        return;
    }
    if (!data.Server_Sate) {
        // Is_Server_Sate means a request or its following pause is still going on. Without this
        // test each frame would start another request.
        if (!Is_Server_Sate)
            m_state_request = sequences().start(ask_server_state());
        return;
    }
    // The frame that enables the button ends here, so the version check starts on a later frame.
    if (LoginButton && !LoginButton->interactable()) {
        LoginButton->set_interactable(true);
        return;
    }
    if (!data.Version_Check && data.Is_Version_Check == 0) {
        // 0 means idle, 1 a check under way and 2 an answer to be read. Moving to 1 before the
        // sequence starts keeps the next frame from opening a second check.
        data.Is_Version_Check = 1;
        m_services.session.SocketComponent().connect(m_services.realtime_url);
        sequences().start(version_check());
    }
}

core::Sequence LogIn::ask_server_state() {
    Is_Server_Sate = true;
    // Both callbacks write to this local by reference. It lives in the coroutine's frame, which
    // stays alive while the call is awaited. An open server leaves it at 0, so no retry delay is
    // added.
    double pause = 0;
    const std::string url = m_services.data.Sever.value_or("") + protocol::path::GameState;
    net::WebCallback on_answer = [this, &pause](const Json& answer) {
        // Any value other than Closed counts as open.
        if (json_int(json_member(answer, "GameState"), "GameServer") !=
            protocol::code(protocol::GameServerState::Closed)) {
            m_services.data.Server_Sate = true;
            return;
        }
        log_info("게임 서버가 닫혀있습니다.");
        show_panel(LoginPanel::Maintenance, login_text::maintenance);
        pause = closed_server_retry_seconds;
    };
    // A failed request leaves the state unknown: asked again after a short pause, or at once
    // when the player presses sign-in.
    net::WebFailureCallback on_failure = [&pause](const net::WebCallFailure& failure) {
        if (failure.kind == net::WebFailure::NotJson)
            log_warning("PHP CallBack Erorr");
        pause = failed_state_retry_seconds;
    };
    core::Sequence call =
        m_services.web.ServerCommunication(url, std::nullopt, std::move(on_answer), std::move(on_failure));
    co_await std::move(call);
    co_await core::wait_real_seconds(pause);
    // Cleared after the pause, not before it: this order is what spaces out the retries, since
    // update asks again as soon as the flag is false.
    Is_Server_Sate = false;
}

// Waits for the connection, sends the check and then waits for Is_Version_Check to become 2. Each
// way out puts it back to 0, and update starts another check if Version_Check is still false.
core::Sequence LogIn::version_check() {
    auto& data = m_services.data;
    auto& session = m_services.session;
    // A refused connection keeps this wait going while the transport reconnects by itself.
    auto confirmed = core::wait_until([&session] { return session.Connection; });
    co_await confirmed;
    session.SocketEmit(protocol::event::VersionCheck);
    auto& time = loop().time();
    const double deadline = time.real_time() + version_answer_wait_seconds;
    // A packet still waiting in the queue (the transport is down) is not lost: the check gives up
    // only once it has left and the time has passed.
    auto answered_or_lost = core::wait_until([&] {
        // Both halves of the second condition are needed. If the time runs out while the packet is
        // still queued, the wait goes on; once the queue is empty with the deadline already past,
        // it ends at once.
        return data.Is_Version_Check == 2 || (session.queue_empty() && time.real_time() >= deadline);
    });
    co_await answered_or_lost;
    if (data.Is_Version_Check != 2) {
        log_warning("VersionCheck: no answer; asking again");
        // Closing the socket and returning to 0 makes update connect afresh and repeat the check
        // from the start.
        session.SocketComponent().close();
        data.Is_Version_Check = 0;
        co_return;
    }
    // Remembered separately so that sign_in can tell a refused version from one that has not been
    // answered yet; Version_Check is false in both cases.
    m_version_refused = !data.Version_Check;
    if (m_version_refused) {
        VersionUpdate();
        // Is_Version_Check is still 2 during this pause, which holds update back from asking again
        // straight away.
        co_await core::wait_real_seconds(refused_version_retry_seconds);
    }
    data.Is_Version_Check = 0;
}

void LogIn::VersionUpdate() {
    log_warning("client version refused by the server");
    // Every refused check comes here; a second update would download the same release again.
    if (m_updater)
        return;
    // The updater is made at most once. If there is no factory, or it returns null, control falls
    // through to the mismatch panel, and so does each later refusal.
    if (!m_update_tried && m_services.make_updater) {
        m_update_tried = true;
        m_updater = m_services.make_updater(m_services.data.Version_Update.value_or(""));
        if (m_updater) {
            m_update_run = sequences().start(m_updater->run());
            return;
        }
    }
    show_panel(LoginPanel::VersionMismatch, login_text::version_mismatch);
}

void LogIn::LogInClick() {
    if (m_services.play_start_sound)
        m_services.play_start_sound();
    // Unticking takes effect at the press, whether or not the sign-in succeeds. A ticked box is
    // handled in handle_login_answer, so an ID the server turned down is never remembered.
    if (!SaveID || !SaveID->is_on()) {
        m_services.preferences.remove(id_preference);
        m_services.preferences.save();
    }
    Focused = false;
    sequences().start(sign_in());
}

// Works in stages: the two server gates, the guard against a second attempt, the checks for empty
// fields, then the web call and a timed wait for the lobby. Each early exit past the guard goes
// through failure_notice or finds AppLoginChecking already cleared, so the next press is let in.
core::Sequence LogIn::sign_in() {
    auto& data = m_services.data;
    set_busy(true);
    if (!data.Server_Sate) {
        set_busy(false);
        // A request that never got its answer no longer counts: the next frame asks again.
        m_state_request.stop();
        // Stopping the sequence means it never reaches its own last line, so the flag has to be
        // cleared here. Left true, it would keep update from ever asking again.
        Is_Server_Sate = false;
        co_return;
    }
    if (!data.Version_Check) {
        set_busy(false);
        if (m_version_refused) {
            show_panel(LoginPanel::VersionMismatch, login_text::version_mismatch);
            co_return;
        }
        // No answer yet: the check goes on by itself.
        set_notice(login_text::server_unreachable);
        play_notice(2.5);
        co_return;
    }
    // A second press ends here with the busy sign left on, because the attempt already running
    // still needs it.
    if (AppLoginChecking)
        co_return;

    set_notice(login_text::please_wait);
    // The fade is given the same length as the wait for an answer, so the text lasts about as long
    // as the wait it describes.
    play_notice(answer_wait_seconds);
    AppLoginChecking = true;
    colour_placeholder(InputID, placeholder_colour);
    colour_placeholder(InputPassword, placeholder_colour);

    // A copy, because the field can be edited while the call is under way. The ID sent is thus the
    // one the callback later stores and remembers.
    const std::string login_id = text_of(InputID);
    if (login_id.empty()) {
        log_info("ID 확인");
        colour_placeholder(InputID, missing_input_colour);
        co_await failure_notice(login_text::not_recognized);
        co_return;
    }
    if (text_of(InputPassword).empty()) {
        log_info("Password 확인");
        colour_placeholder(InputPassword, missing_input_colour);
        co_await failure_notice(login_text::not_recognized);
        co_return;
    }

    core::HttpForm form;
    form.push_back({"email", login_id});
    form.push_back({"password", text_of(InputPassword)});
    const std::string url = data.Sever.value_or("") + protocol::path::AppLogin;
    // Named locals, not temporaries of the awaited expression: GCC 12 may destroy those twice.
    net::WebCallback on_answer = [this, login_id](const Json& answer) {
        handle_login_answer(answer, login_id);
    };
    // Set through a reference from the failure callback and read after the await. As a coroutine
    // local it outlives the call.
    bool failed = false;
    net::WebFailureCallback on_failure = [&failed](const net::WebCallFailure& failure) {
        if (failure.kind == net::WebFailure::NotJson)
            log_warning("PHP CallBack Erorr");
        failed = true;
    };
    core::Sequence call =
        m_services.web.ServerCommunication(url, std::move(form), std::move(on_answer), std::move(on_failure));
    co_await std::move(call);
    // A failed call has no answer to wait for.
    if (failed) {
        co_await failure_notice(login_text::try_again);
        co_return;
    }

    // handle_login_answer has run by now. A cleared flag means it has already dealt with the
    // outcome, by a refusal or by opening the new player panels, so there is nothing left to wait
    // for.
    if (!AppLoginChecking) {
        set_busy(false);
        co_return;
    }
    // Reached with the flag still true, as after a normal success. Entering the lobby should take
    // over during this wait; if this sequence is still running afterwards, the player is told to
    // try again.
    co_await core::wait_seconds(answer_wait_seconds);
    clear_notice();
    if (AppLoginChecking)
        co_await failure_notice(login_text::try_again);
}

core::Sequence LogIn::failure_notice(core::TranslationKey text) {
    set_notice(text);
    play_notice(2.5);
    // Clearing the flag lets the next press past the guard in sign_in. Callers await this and then
    // return, so it closes the attempt.
    AppLoginChecking = false;
    set_busy(false);
    co_return;
}

// Reports through AppLoginChecking, not a return value. A negative code or a new player clears it
// and ends sign_in early. The other returns leave it true, so sign_in goes on to its timed wait:
// that holds for a malformed answer, an expired identity and a missing UUID too.
void LogIn::handle_login_answer(const Json& answer, const std::string& login_id) {
    const Json& login = json_member(answer, "app_login");
    if (!login.is_object()) {
        log_warning("PHP CallBack Erorr");
        return;
    }
    const int ret_code = json_int(login, "retCode");
    auto& data = m_services.data;
    log_info("sign-in answer: retCode " + std::to_string(ret_code));

    if (ret_code < 0) {
        set_busy(false);
        if (ret_code == protocol::code(protocol::SignInCode::UnknownId) ||
            ret_code == protocol::code(protocol::SignInCode::WrongPassword)) {
            set_notice(login_text::not_recognized);
            play_notice(2.5);
        } else if (ret_code == protocol::code(protocol::SignInCode::Locked)) {
            show_panel(LoginPanel::AccountLocked, login_text::locked);
        }
        AppLoginChecking = false;
        return;
    }
    if (ret_code != protocol::code(protocol::SignInCode::Success))
        return;

    // Tested before store_login_answer, so an account with an expired identity leaves neither its
    // data nor its token in the session.
    if (json_int(login, "Certification") >= 1) {
        show_panel_text(LoginPanel::IdentityExpired, std::string(login_text::identity_expired));
        set_busy(false);
        return;
    }
    store_login_answer(login);
    log_info("signed in as account " + data.User_Account_ID.value_or(""));
    // The web calls name the player by this value, as the character choice does in its uuid field,
    // so an account without one goes no further.
    if (!data.User_UniqueID || data.User_UniqueID->empty()) {
        log_warning("UUID가 없습니다.");
        set_busy(false);
        return;
    }
    if (SaveID && SaveID->is_on()) {
        m_services.preferences.set(id_preference, login_id);
        m_services.preferences.save();
    }
    data.User_WebID = login_id;

    const std::string nickname = data.User_Name.value_or("");
    // A missing name or a long generated one marks a new player. Both conditions must hold for the
    // second case: a name that contains UserName_ but stays within generated_nickname_length is
    // taken as chosen. The length is in characters, so Hangul is not counted three times over.
    if (nickname.empty() || (nickname.find("UserName_") != std::string::npos &&
                             code_points(nickname) > generated_nickname_length)) {
        open_new_player_panels();
        return;
    }
    announce_and_enter();
}

// Not announced yet, but no longer waiting on a sign-in: no "Please try again." follows.
void LogIn::open_new_player_panels() {
    AppLoginChecking = false;
    set_busy(false);
    m_notice_animation.stop();
    clear_notice();
    log_info("new player: choose a character");
    // From here callbacks carry the flow: closing the character panel calls
    // character_panel_closed, which opens the nickname panel, and an accepted name calls
    // nickname_accepted, which enters the lobby.
    m_character.InitSetting();
}

// An accepted choice or back: the nickname comes next.
void LogIn::character_panel_closed() {
    log_info("new player: choose a nickname");
    if (m_new_player_panel)
        m_new_player_panel->set_active(true);
}

// Null unless the panel is showing, so a caller cannot act on a character choice that is not being
// offered.
CharacterSelect* LogIn::new_player_character() {
    return m_character.is_open() ? &m_character : nullptr;
}

NewUserName* LogIn::new_player_nickname() {
    return m_new_player_panel && m_new_player_panel->active_self() ? &m_nickname : nullptr;
}

// No socket is announced yet, so there is nobody to tell of the rename.
void LogIn::nickname_accepted(const std::string&, const std::string& name) {
    log_info("new player: nickname " + name + " accepted");
    if (m_new_player_panel)
        m_new_player_panel->set_active(false);
    set_busy(true);
    announce_and_enter();
}

void LogIn::announce_and_enter() {
    // An open socket, normally the one used for the version check, is reused. If it has dropped, a
    // connection is started instead, and enter_lobby waits for Node_Connection in both cases.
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
    // Same rule as when the character panel closes: character 6 gives 0 and character 7 gives 1.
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
    // Written after Game_Info_Load, so a name in the answer has the last word. Without the field
    // the name already held stays, and that is what decides whether the player counts as new.
    if (login.contains("PlayerName"))
        data.User_Name = json_text(login, "PlayerName");
}

core::Sequence LogIn::enter_lobby() {
    auto& data = m_services.data;
    auto& time = loop().time();
    const double deadline = time.real_time() + answer_wait_seconds;
    // The deadline is part of the condition, so the wait ends even if no acknowledgement comes.
    // The flag is then tested again to tell the two endings apart.
    auto acknowledged =
        core::wait_until([&] { return data.Node_Connection || time.real_time() >= deadline; });
    co_await acknowledged;
    if (!data.Node_Connection) {
        set_busy(false);
        co_return;
    }
    log_info("signed in; entering the lobby");
    auto& session = m_services.session;
    // Started on the session's sequences and not on this screen's, so the load does not hang on
    // the screen it is about to replace.
    session.process_sequences().start(session.scenes().LoadSceneAsync(net::lobby_scene(data)));
}

void LogIn::DualLoginPanel_Yes() {
    // Closing yields the kind of panel that was showing, or nothing if none was, in which case the
    // click has no effect. The kind decides what follows: some reasons end the program, the others
    // return the player to the form.
    const auto closed = m_panel.close();
    if (!closed)
        return;
    switch (*closed) {
    case LoginPanel::Maintenance:
    case LoginPanel::VersionMismatch:
        m_services.device.quit();
        return;
    case LoginPanel::IdentityExpired:
        // The page is opened before quitting, since the request has to be made while the program
        // still runs.
        m_services.device.open_url(m_services.identity_page_url);
        m_services.device.quit();
        return;
    case LoginPanel::NetworkLost:
    case LoginPanel::DuplicateLogin:
    case LoginPanel::AccountLocked:
        return;
    }
}

LogIn& open_login_screen(core::Scene& scene, LoginServices services) {
    return core::screen_host(scene, "LogIn").add<LogIn>(std::move(services));
}

} // namespace holdem::account
