/*
 * Connects the server's session events to handlers that share one HandlerContext. A handler
 * records what the server said in the session state, answers through the session, starts scene
 * loads or calls the hooks. The events build on each other: a confirmed Redis_CONNECT opens the
 * send queue and may queue USER_CONNECT or Re_Connect, and the USER_CONNECT answer sets
 * Node_Connection, which lets the pause and focus packets out.
 */
#include "client/net/session/session_events.h"

#include "client/core/realtime.h"
#include "client/core/session/game_data.h"
#include "client/net/session/notice_banner.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "common/json_text.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/event_names.h"

#include <limits>
#include <memory>

namespace holdem::net {
namespace {

using core::Data_Type;
using core::Message_BoxType;
namespace event = protocol::event;

void run(const std::function<void()>& hook) {
    if (hook)
        hook();
}

// The received keep-alive value plus one; the largest value is answered with itself rather than
// wrapping round.
std::int64_t pong_value(const Json& payload) {
    const std::int64_t received = json_long(payload, protocol::member::Ping);
    return received == std::numeric_limits<std::int64_t>::max() ? received : received + 1;
}

void log_payload(std::string_view name, const Json& payload) {
    log_info(std::string(name) + " " + payload.dump());
}

// The debug line an event's handler writes when it has run.
std::string handled(std::string_view name) {
    return std::string(name) + " OK";
}

// Shared by every handler; lives as long as the handlers do.
struct HandlerContext {
    // The session and the notice banner are held by reference, so both must outlive the registered
    // handlers.
    Radis_Connect& session;
    NoticeBanner& notices;
    SessionEventHooks hooks;

    core::GameData& data() { return session.game_data(); }
    std::string active_scene() { return session.scenes().active_scene_name(); }

    // During a room change the room data is kept, because the player is still on the way to
    // another room; the other players are cleared in either case.
    void clear_room_unless_changing_rooms() {
        if (data().MessageBox != Message_BoxType::ChangeRoom)
            data().Clear(Data_Type::Room_Info);
        data().Clear(Data_Type::OtherPlayer);
    }
    // The load runs on the process-wide owner, so it is not tied to the scene it replaces.
    void load(core::Scene_Index scene) {
        session.process_sequences().start(session.scenes().LoadSceneAsync(scene));
    }
};

// Any code other than Confirmed leaves the queue shut. Once confirmed, a login scene with a passed
// version check announces the player with USER_CONNECT, and any other scene with a known user name
// resumes with Re_Connect. In the remaining cases the queue opens but nothing is added to it.
void on_redis_connect(HandlerContext& c, const Json& payload) {
    if (json_int(payload, "RetCode") != protocol::code(protocol::SessionCode::Confirmed))
        return;
    c.session.Connection = true;
    const std::string scene = c.active_scene();
    if (c.data().Version_Check && is_login_scene(scene)) {
        c.session.SocketEmit(event::USER_CONNECT);
        return;
    }
    if (c.data().User_Name && !c.data().User_Name->empty() && !is_login_scene(scene)) {
        // Makes drain_frame hold back packets already waiting until Re_Connect has been taken from
        // the queue.
        c.data().Node_ReConnection = true;
        c.session.SocketEmit(event::Re_Connect);
    }
}

void on_version_check(HandlerContext& c, const Json& payload) {
    c.data().Version_Check = json_bool(payload, "Version");
    c.data().Version_Update = json_text(payload, "UpdateVersion");
    c.data().Is_Version_Check = 2;
    // The version answer ends this connection. When a later one is confirmed on a login scene,
    // on_redis_connect finds Version_Check set and queues USER_CONNECT.
    c.session.SocketComponent().close();
    c.session.debug_line(handled(event::VersionCheck));
}

void on_go_lobby(HandlerContext& c, const Json& payload) {
    log_payload(event::GoLobby, payload);
    // A player already in a lobby of either layout keeps the current scene and data; going on
    // would clear the room and load the lobby again.
    if (is_lobby_scene(c.active_scene()))
        return;
    run(c.hooks.stop_timer_sound);
    c.clear_room_unless_changing_rooms();
    run(c.hooks.play_lobby_music);
    c.load(lobby_scene(c.data()));
    c.session.debug_line(handled(event::GoLobby));
}

void on_go_login(HandlerContext& c, const Json& payload) {
    log_payload(event::GoLogin, payload);
    c.data().ClearAll();
    // drain_frame sets this back to true on its next run with a reachable network.
    c.data().Network_Connection = false;
    c.load(login_scene(c.data()));
    c.session.debug_line(handled(event::GoLogin));
}

void on_before_moving_room(HandlerContext& c) {
    // Clearing the room information must not lose the rank, so it is copied out first and put back
    // afterwards.
    const auto kept_rank = c.data().Room_Rank;
    c.clear_room_unless_changing_rooms();
    c.data().Room_Rank = kept_rank;
    run(c.hooks.play_lobby_music);
    c.session.debug_line(handled(event::Before_Moving_Room));
}

void on_moving_room(HandlerContext& c, const Json& payload) {
    const Json& room = json_member(payload, "Room_ID");
    // The identifier may arrive as a string or as another JSON type. A string is taken as it is,
    // so it can be compared with the Fail answer.
    const std::string room_id = room.is_string() ? room.get<std::string>() : json_text(room);
    if (room_id == protocol::answer::Fail) {
        log_warning("Failed to moving room");
        // A refused move returns before any write, so the current room stays in the session state.
        return;
    }
    c.data().Room_ID = room_id;
    c.data().Room_Index = json_int(payload, "Room_Index");
    c.data().User_InGameChips = json_long(payload, "User_Chips");
    // The hooks run after the new room is stored, so a table that resets itself can read the new
    // values.
    run(c.hooks.show_busy_indicator);
    run(c.hooks.reset_table_for_new_room);
    c.session.debug_line(handled(event::Moving_Room));
}

} // namespace

void register_session_events(Radis_Connect& session, NoticeBanner& notices, SessionEventHooks hooks) {
    // Every registered callback holds a share of the context, so it outlives this function and
    // lasts as long as any handler does.
    auto context = std::make_shared<HandlerContext>(HandlerContext{session, notices, std::move(hooks)});
    core::Realtime& socket = session.SocketComponent();
    // Takes a plain function pointer, so a lambda passed here cannot capture; whatever a handler
    // needs must come from the context.
    auto on = [&socket, context](std::string name, void (*handler)(HandlerContext&, const Json&)) {
        socket.on(std::move(name), [context, handler](const Json& payload) { handler(*context, payload); });
    };

    on(event::Ping, [](HandlerContext& c, const Json& payload) {
        // Answers directly, as the queue may be shut before confirmation or held for Re_Connect,
        // and the keep-alive reply must not wait for that.
        c.session.SendPacket(event::Pong, {pong_value(payload)});
    });
    on(event::Redis_CONNECT, on_redis_connect);
    on(event::VersionCheck, on_version_check);
    on(event::USER_CONNECT, [](HandlerContext& c, const Json& payload) {
        // Only the presence of RetCode is tested, not its value.
        if (payload.is_object() && payload.contains("RetCode"))
            c.data().Node_Connection = true;
        c.session.debug_line(handled(event::USER_CONNECT));
    });
    on(event::ReadyOn, [](HandlerContext& c, const Json& payload) {
        log_payload(event::ReadyOn, payload);
        c.session.debug_line(handled(event::ReadyOn));
    });
    on(event::BETTNIG_TIMER, [](HandlerContext& c, const Json& payload) {
        log_payload(event::BETTNIG_TIMER, payload);
        c.session.debug_line(handled(event::BETTNIG_TIMER));
    });
    on(event::GoLobby, on_go_lobby);
    on(event::GoLogin, on_go_login);
    on(event::Room_State_Check, [](HandlerContext& c, const Json& payload) {
        log_payload(event::Room_State_Check, payload);
        c.data().Room_State = json_text(payload, "Room_State");
        c.session.debug_line(handled(event::Room_State_Check));
    });
    on(event::ErrorLog, [](HandlerContext&, const Json& payload) { log_payload(event::ErrorLog, payload); });
    on(event::NoticeSend, [](HandlerContext& c, const Json& payload) {
        log_payload(event::NoticeSend, payload);
        c.notices.Enqueue(json_text(payload, "Msg"));
    });
    on(event::Tournament_Start,
       [](HandlerContext&, const Json& payload) { log_payload(event::Tournament_Start, payload); });
    on(event::Before_Moving_Room, [](HandlerContext& c, const Json&) { on_before_moving_room(c); });
    on(event::Moving_Room, on_moving_room);
}

} // namespace holdem::net
