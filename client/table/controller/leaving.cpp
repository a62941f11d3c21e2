/*
 * Takes the player from the table to the lobby: a running betting turn is first reported to the
 * server as ended, then the exit packet goes out, and last the lobby scene starts loading on the
 * session's own sequences.
 */
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/props/player_match_sfx_list.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

namespace holdem::table {

void HoldemMainScript::GoLobby() {
    namespace event = protocol::event;
    if (m_sounds)
        m_sounds->TimeOn = false;
    if (context.BettingTimeOn) {
        queue(event::TimerOFF);
        log_info("SendEmit :  TimerOFF");
    }
    auto& session = m_services.session;
    session.SendPacket(event::Room_Exit);
    log_info("SendPacket : Room Exit");
    session.process_sequences().start(session.scenes().LoadSceneAsync(net::lobby_scene(m_services.data)));
}

} // namespace holdem::table
