#include "client/table/leaving/leaving_hooks.h"

#include "client/core/frame/sequence.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/present/sound/sound_manager.h"
#include "client/table/controller/holdem_main_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

namespace holdem::table {
namespace {

namespace event = protocol::event;

// What the player's own leave and move have done on this table screen: each acts once, since a
// reserved leave can follow one already made.
class TableDeparture : public core::Component {
public:
    bool left = false;
    bool moving = false;
    core::SequenceHandle move_wait;
};

TableDeparture& departure_of(HoldemMainScript& table) {
    if (auto* found = table.node().get<TableDeparture>())
        return *found;
    return table.node().add<TableDeparture>();
}

// "Room Exit" and "Money Check" go out at once; while the session is not confirmed they wait in the
// send queue, which is held until it is, so a leave made offline still stands the seat up.
void send_now_or_when_confirmed(HoldemMainScript& table, const char* name) {
    auto& session = table.services().session;
    if (session.Connection)
        session.SendPacket(name);
    else
        session.SocketEmit(name);
}

void stop_local_turn(HoldemMainScript& table) {
    present::SoundManager::instance().StopSFX("Timer");
    if (table.context.BettingTimeOn) {
        table.services().session.SocketEmit(event::TimerOFF);
        log_info("SendEmit :  TimerOFF");
    }
}

void go_lobby(HoldemMainScript& table) {
    TableDeparture& departure = departure_of(table);
    if (departure.left)
        return;
    departure.left = true;
    departure.move_wait.stop();
    stop_local_turn(table);
    present::SoundManager::instance().PlayLobbyBGM();
    send_now_or_when_confirmed(table, event::Room_Exit);
    log_info("SendPacket : Room Exit");
    auto& session = table.services().session;
    session.process_sequences().start(session.scenes().LoadSceneAsync(net::lobby_scene(table.data())));
}

core::Sequence wait_for_move_answer(HoldemMainScript& table) {
    co_await core::wait_real_seconds(move_answer_seconds);
    log_warning("table: no answer to the room move within " + std::to_string(move_answer_seconds) +
                " s; back to the lobby");
    go_lobby(table);
}

void move_room(HoldemMainScript& table) {
    TableDeparture& departure = departure_of(table);
    if (departure.moving || departure.left)
        return;
    departure.moving = true;
    log_info("SendPacket : Money Check");
    stop_local_turn(table);
    send_now_or_when_confirmed(table, event::Money_Check);
    table.RoomReset();
    departure.move_wait = departure.sequences().start(wait_for_move_answer(table));
}

// The server seated the player in another room: the table scene starts again with it.
void room_clear_and_move(HoldemMainScript& table, const Json& moved) {
    auto& data = table.data();
    departure_of(table).move_wait.stop();
    data.Room_ID = json_text(moved, "Room_ID");
    data.Room_Index = json_int(moved, "Room_Index");
    data.User_InGameChips = json_long(moved, "User_Chips");
    table.IsAllready = false;
    const core::Scene* scene = table.node().scene();
    const auto index = scene ? core::enum_from_name<core::Scene_Index>(scene->name()) : std::nullopt;
    if (!index) {
        log_warning("table: the moved-to room has no table scene to load again");
        return;
    }
    auto& session = table.services().session;
    session.process_sequences().start(session.scenes().LoadSceneAsync(*index));
}

} // namespace

void fill_leaving_hooks(TableHooks& hooks) {
    hooks.GoLobby = go_lobby;
    hooks.Move_Room = move_room;
    hooks.Room_Clear_And_Move = room_clear_and_move;
}

} // namespace holdem::table
