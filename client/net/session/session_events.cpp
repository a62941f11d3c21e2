#include "client/net/session/session_events.h"

#include "client/core/realtime.h"
#include "client/core/session/game_data.h"
#include "client/net/session/notice_banner.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "common/json_text.h"
#include "common/log.h"

#include <limits>
#include <memory>

namespace holdem::net {
namespace {

using core::Data_Type;
using core::Message_BoxType;

void run(const std::function<void()>& hook) {
    if (hook)
        hook();
}

// The received keep-alive value plus one; the largest value is answered with itself rather than
// wrapping round.
std::int64_t pong_value(const Json& payload) {
    const std::int64_t received = json_long(payload, "Ping");
    return received == std::numeric_limits<std::int64_t>::max() ? received : received + 1;
}

void log_payload(std::string_view event, const Json& payload) {
    log_info(std::string(event) + " " + payload.dump());
}

// Shared by every handler; lives as long as the handlers do.
struct Context {
    Radis_Connect& session;
    NoticeBanner& notices;
    SessionEventHooks hooks;

    core::GameData& data() { return session.game_data(); }
    std::string active_scene() { return session.scenes().active_scene_name(); }

    void clear_room_unless_changing_rooms() {
        if (data().MessageBox != Message_BoxType::ChangeRoom)
            data().Clear(Data_Type::Room_Info);
        data().Clear(Data_Type::OtherPlayer);
    }
    void load(core::Scene_Index scene) {
        session.process_sequences().start(session.scenes().LoadSceneAsync(scene));
    }
};

void on_redis_connect(Context& c, const Json& payload) {
    if (json_int(payload, "RetCode") != 1)
        return;
    c.session.Connection = true;
    const std::string scene = c.active_scene();
    if (c.data().Version_Check && is_login_scene(scene)) {
        c.session.SocketEmit("USER_CONNECT");
        return;
    }
    if (c.data().User_Name && !c.data().User_Name->empty() && !is_login_scene(scene)) {
        c.data().Node_ReConnection = true;
        c.session.SocketEmit("Re_Connect");
    }
}

void on_version_check(Context& c, const Json& payload) {
    c.data().Version_Check = json_bool(payload, "Version");
    c.data().Version_Update = json_text(payload, "UpdateVersion");
    c.data().Is_Version_Check = 2;
    c.session.SocketComponent().close();
    c.session.debug_line("VersionCheck OK");
}

void on_go_lobby(Context& c, const Json& payload) {
    log_payload("GoLobby", payload);
    if (is_lobby_scene(c.active_scene()))
        return;
    run(c.hooks.stop_timer_sound);
    c.clear_room_unless_changing_rooms();
    run(c.hooks.play_lobby_music);
    c.load(lobby_scene(c.data()));
    c.session.debug_line("GoLobby OK");
}

void on_go_login(Context& c, const Json& payload) {
    log_payload("GoLogin", payload);
    c.data().ClearAll();
    c.data().Network_Connection = false;
    c.load(login_scene(c.data()));
    c.session.debug_line("GoLogin OK");
}

void on_before_moving_room(Context& c) {
    const auto kept_rank = c.data().Room_Rank;
    c.clear_room_unless_changing_rooms();
    c.data().Room_Rank = kept_rank;
    run(c.hooks.play_lobby_music);
    c.session.debug_line("Before Moving Room OK");
}

void on_moving_room(Context& c, const Json& payload) {
    const Json& room = json_member(payload, "Room_ID");
    const std::string room_id = room.is_string() ? room.get<std::string>() : json_text(room);
    if (room_id == "Fail") {
        log_warning("Failed to moving room");
        return;
    }
    c.data().Room_ID = room_id;
    c.data().Room_Index = json_int(payload, "Room_Index");
    c.data().User_InGameChips = json_long(payload, "User_Chips");
    run(c.hooks.show_busy_indicator);
    run(c.hooks.reset_table_for_new_room);
    c.session.debug_line("Moving Room OK");
}

} // namespace

void register_session_events(Radis_Connect& session, NoticeBanner& notices, SessionEventHooks hooks) {
    auto context = std::make_shared<Context>(Context{session, notices, std::move(hooks)});
    core::Realtime& socket = session.SocketComponent();
    auto on = [&socket, context](std::string event, void (*handler)(Context&, const Json&)) {
        socket.on(std::move(event), [context, handler](const Json& payload) { handler(*context, payload); });
    };

    on("Ping", [](Context& c, const Json& payload) { c.session.SendPacket("Pong", {pong_value(payload)}); });
    on("Redis_CONNECT", on_redis_connect);
    on("VersionCheck", on_version_check);
    on("USER_CONNECT", [](Context& c, const Json& payload) {
        if (payload.is_object() && payload.contains("RetCode"))
            c.data().Node_Connection = true;
        c.session.debug_line("USER_CONNECT OK");
    });
    on("ReadyOn", [](Context& c, const Json& payload) {
        log_payload("ReadyOn", payload);
        c.session.debug_line("ReadyOn OK");
    });
    on("BETTNIG TIMER", [](Context& c, const Json& payload) {
        log_payload("BETTNIG TIMER", payload);
        c.session.debug_line("BETTNIG TIMER OK");
    });
    on("GoLobby", on_go_lobby);
    on("GoLogin", on_go_login);
    on("Room_State_Check", [](Context& c, const Json& payload) {
        log_payload("Room_State_Check", payload);
        c.data().Room_State = json_text(payload, "Room_State");
        c.session.debug_line("Room_State_Check OK");
    });
    on("ErrorLog", [](Context&, const Json& payload) { log_payload("ErrorLog", payload); });
    on("NoticeSend", [](Context& c, const Json& payload) {
        log_payload("NoticeSend", payload);
        c.notices.Enqueue(json_text(payload, "Msg"));
    });
    on("Tournament_Start", [](Context&, const Json& payload) { log_payload("Tournament_Start", payload); });
    on("Before Moving Room", [](Context& c, const Json&) { on_before_moving_room(c); });
    on("Moving Room", on_moving_room);
}

} // namespace holdem::net
