/*
 * Fills the table's hooks for the server's participation messages. One hook goes straight to
 * ChangeParticipationType; the others are small handlers that update the stored state and, for a
 * rebuy check or a repeated ready, send an answer back to the server.
 */
#include "client/table/participation/participation_hooks.h"

#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/participation/change_participation_type.h"
#include "client/table/participation/rebuy_panel.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

namespace holdem::table {
namespace {

namespace event = protocol::event;

// The seat is dealt in at last: the choice is over.
void close_big_blind_choice(HoldemMainScript& table) {
    // The action panel is brought back only if the choice was covering for it; otherwise its
    // visibility is left alone. The stored request is cleared either way.
    if (core::shown(table.bigBlindRequestPanel)) {
        core::set_shown(table.bigBlindRequestPanel, false);
        core::set_shown(table.actionPanel, true);
    }
    table.data().User_BigBlindRequest = false;
}

// A missing "Request" doesn't count as false, so an answer without it leaves the choice open.
bool request_is_false(const Json& event) {
    return event.contains("Request") && !json_bool(event, "Request");
}

} // namespace

void fill_participation_hooks(TableHooks& hooks) {
    hooks.ChangeParticipationType = ChangeParticipationType;
    hooks.RebuyCheck = [](HoldemMainScript& table, const Json& answer) {
        auto& data = table.data();
        // Stored whether or not the rebuy is allowed, as RebuyPanel::Open later takes its limits
        // from it.
        data.User_Total_Money = json_long(answer, "Money");
        if (json_bool(answer, "Enable")) {
            data.ParticipationType = core::UserParticipation_Type::Booking;
        } else {
            table.UsingMessageBox_OK(not_enough_money_message);
            data.ParticipationType = core::UserParticipation_Type::Watching;
        }
        // Both branches set the type before this, as the call itself names just the event.
        table.services().session.SocketEmit(event::Change_ParticipationType);
        log_info("SendPacket : Change_ParticipationType");
    };
    hooks.BigBlindRequest = [](HoldemMainScript& table, const Json& answer) {
        if (request_is_false(answer))
            close_big_blind_choice(table);
    };
    hooks.ReadyAgain = [](HoldemMainScript& table, const Json& answer) {
        if (request_is_false(answer))
            close_big_blind_choice(table);
        table.services().session.SocketEmit(event::Ready);
        log_info("SendPacket : Ready");
        table.services().session.debug_line("ReadyAgain OK");
    };
}

} // namespace holdem::table
