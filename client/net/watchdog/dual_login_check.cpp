/*
 * Watches the session by polling the web API and returns the player to the login screen when it
 * has to end. poll_loop() sends the account and login count, and handle_answer() turns the reply
 * into session flags, a queued notice, a new balance or a call to GoLogIn(). The flags in
 * m_game_data link the parts: handle_answer() sets them and keep_polling() reads them to stop the
 * loop. The way to login runs as its own sequence, so it continues after polling ends.
 */
#include "client/net/watchdog/dual_login_check.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/session/game_data.h"
#include "client/net/session/scene_names.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"

#include <string>

namespace holdem::net {
namespace {

bool is_table_scene(const std::string& name) {
    // Matches anywhere in the name and is case-sensitive: "6Player_Match" counts as a table,
    // "player_match" does not.
    return name.find("Player_Match") != std::string::npos;
}

} // namespace

DualLoginCheck::DualLoginCheck(core::FrameLoop& loop, WebApiClient& web, PacketSender& packets,
                               SceneSwitcher& scenes, core::GameData& game_data, WatchdogSounds sounds)
    : m_loop(loop), m_web(web), m_packets(packets), m_scenes(scenes), m_game_data(game_data),
      m_sounds(std::move(sounds)), m_owner(loop) {}

DualLoginCheck::~DualLoginCheck() = default;

void DualLoginCheck::CheckStart() {
    if (m_game_data.DualLogin_Check || polling() || going_to_login())
        return;
    m_poll = m_owner.start(poll_loop());
}

core::SequenceHandle DualLoginCheck::GoLogIn() {
    if (!going_to_login())
        m_go_log_in = m_owner.start(go_log_in());
    // While a run is in progress the caller gets its handle, so several callers can wait for the
    // same one.
    return m_go_log_in;
}

bool DualLoginCheck::keep_polling() const {
    return !m_game_data.DualLogin_Check && m_game_data.Server_Sate && m_game_data.Node_Connection;
}

bool DualLoginCheck::in_room() const {
    return m_game_data.Room_ID && !m_game_data.Room_ID->empty();
}

core::Sequence DualLoginCheck::poll_loop() {
    for (;;) {
        // Rebuilt on each pass, so changes to the session state reach the next request.
        const std::string url = m_game_data.Sever.value_or("") + protocol::path::CheckDualLogin;
        core::HttpForm form{{"email", m_game_data.User_WebID.value_or("")},
                            {"loginCount", std::to_string(m_game_data.DualLoginCount)}};
        // A failed call is no news: the loop asks again after the interval.
        // Named child sequences: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
        auto call = m_web.ServerCommunication(url, std::move(form),
                                              [this](const Json& answer) { handle_answer(answer); });
        co_await call;
        // Tested after the call, so a started loop asks at least once even if a flag is already
        // down. The pause follows the answer: a call of 0.3 s puts requests about 1.3 s apart.
        if (!keep_polling())
            co_return;
        co_await core::wait_real_seconds(poll_interval_seconds);
    }
}

void DualLoginCheck::handle_answer(const Json& answer) {
    // The first match wins: an answer with both noticeValue and DepositCheck only queues the
    // notice.
    const Json& check = json_member(answer, "CheckDualLogin");
    const int ret_code = json_int(check, "retCode");
    if (ret_code == protocol::code(protocol::DualLoginCode::SignedInElsewhere)) {
        m_game_data.DualLogin_Check = true;
        log_info("중복 로그인이 확인되었습니다.");
        GoLogIn();
        return;
    }
    if (ret_code == protocol::code(protocol::DualLoginCode::ServerClosed)) {
        m_game_data.Server_Sate = false;
        log_info("게임 서버가 닫혀있습니다.");
        // At a table the table itself ends the session before its next hand.
        if (!in_room())
            GoLogIn();
        return;
    }
    if (check.is_object() && check.contains("noticeValue")) {
        log_info("공지 꽁지");
        m_packets.queue(protocol::event::NoticeSend, {json_text(check["noticeValue"])});
        return;
    }
    if (check.is_object() && check.contains("DepositCheck")) {
        // In a room the deposit is not applied, and User_Total_Money keeps its value.
        if (!in_room()) {
            log_info("입금");
            m_game_data.User_Total_Money = json_long(check, "DepositCheck");
        }
        return;
    }
    // Reached when the answer held no known code, notice or deposit; the session then ends only if
    // the node connection is down.
    if (m_game_data.Node_Connection)
        return;
    log_info("장시간 미접속으로 연결이 끊어졌습니다.");
    GoLogIn();
}

core::Sequence DualLoginCheck::go_log_in() {
    // Leaving the table comes first because its packets need the session state that ClearAll()
    // wipes. login_scene() is evaluated after the wipe and so sees the cleared data.
    if (is_table_scene(m_scenes.active_scene_name())) {
        auto leave_table = InLobby();
        co_await leave_table;
    }
    m_game_data.ClearAll();
    m_packets.clear();
    m_packets.close_connection();
    auto to_login = m_scenes.LoadSceneAsync(login_scene(m_game_data));
    co_await to_login;
}

core::Sequence DualLoginCheck::InLobby() {
    if (m_sounds.stop_timer_sound)
        m_sounds.stop_timer_sound();
    m_packets.queue(protocol::event::TimerOFF, {});
    m_packets.queue(protocol::event::Room_Exit, {});
    if (m_sounds.play_lobby_music)
        m_sounds.play_lobby_music();
    auto to_lobby = m_scenes.LoadSceneAsync(lobby_scene(m_game_data));
    co_await to_lobby;

    // The packets are built from the session state when they leave: they must be gone before
    // that state is cleared, or be dropped with the queue rather than leave later.
    const double deadline = m_loop.time().real_time() + packet_send_bound_seconds;
    co_await core::wait_until(
        [this, deadline] { return m_packets.queue_empty() || m_loop.time().real_time() >= deadline; });
    if (!m_packets.queue_empty())
        log_warning("TimerOFF / Room Exit not sent before the session ended; dropped");
}

} // namespace holdem::net
