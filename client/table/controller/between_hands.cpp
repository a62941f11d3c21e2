// Between two hands: the loss-limit report, the table-clear handshake, the bust-out and the
// readiness that starts the next hand; and the blinds asked for on "All Ready".
#include "client/core/frame/frame_loop.h"
#include "client/core/frame/scoped_sequence.h"
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/web/web_api_client.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"

namespace holdem::table {
namespace {

namespace event = protocol::event;
using core::Message_BoxType;

bool on_tournament_table(const core::GameData& data) {
    return data.Room_Type == "Tournament";
}

} // namespace

// Stopping the earlier run first keeps two runs from interleaving their waits and requests. The
// new handle is kept for the next such stop and also handed to the caller.
core::SequenceHandle HoldemMainScript::AllReadyFunction() {
    m_all_ready.stop();
    m_all_ready = sequences().start(all_ready_function());
    return m_all_ready;
}

// Walks a chain of gates in which each may end the run early, so Ready is queued only when none of
// them does. The order matters: the waits for the loss-limit answer and for the table to clear
// come before the checks that read what those answers change.
core::Sequence HoldemMainScript::all_ready_function() {
    auto& data = m_services.data;
    // 1. The loss-limit report, cash tables only.
    if (!on_tournament_table(data)) {
        // Between reports lossLimit holds the stack as it was at the last one, so the subtraction
        // yields the net loss since then: 10,000 before and 7,500 now reports 2,500, and a gain
        // reports a negative figure. After the report it takes the current stack as the next
        // baseline.
        lossLimit -= data.User_InGameChips;
        co_await report_loss_limit();
        lossLimit = data.User_InGameChips;
        // The report's answer may have raised a box, and a box already pending counts as well;
        // either way no Ready is sent from this run.
        if (data.MessageBox != Message_BoxType::None)
            co_return;
    }
    // 2.
    if (!data.Server_Sate) {
        m_services.watchdog.GoLogIn();
        co_return;
    }
    // 3.
    if (data.Room_Change) {
        call_hook(m_services.hooks.ResetPanel, "ResetPanel", *this);
        call_hook(m_services.hooks.Move_Room, "Move_Room (room move)", *this);
        co_return;
    }
    // 4.
    if (ExitReservation) {
        if (on_tournament_table(data))
            data.GorB = true;
        call_hook(m_services.hooks.GoLobby, "GoLobby (leave)", *this);
        co_return;
    }
    // 5.
    co_await wait_for_table_clear();
    // 6. Bust-out.
    if (player() && player()->node().active_self() && data.User_InGameChips < data.Room_Blind &&
        !All_InLose) {
        // The flag keeps the next run from stopping here again: while it stays set, a short stack
        // passes this step and RebuyCheck is not sent a second time.
        All_InLose = true;
        if (on_tournament_table(data))
            data.GorB = true;
        else
            data.MessageBox = Message_BoxType::BustOut;
        queue(event::RebuyCheck);
        log_info("SendPacket : RebuyCheck");
        co_return;
    }
    // 7.
    if (m_services.hooks.TournamentConnect)
        co_await m_services.hooks.TournamentConnect(*this);
    else
        log_unfilled_hook("TournamentConnect");
    // 8.
    if (data.Room_CurMember <= 1 && dealerChipPoints.size() >= 2)
        DealerChipMove(static_cast<int>(dealerChipPoints.size()) - 2);
    // 9.
    if (data.TournamentBreak)
        co_return;
    // 10.
    if (data.ParticipationType == core::UserParticipation_Type::SitOut)
        set_menu_buttons(true, false);
    else if (!data.User_BigBlindRequest)
        set_menu_buttons(false, false);
    // 11.
    queue(event::Ready);
    log_info("SendPacket : Ready");
}

core::Sequence HoldemMainScript::report_loss_limit() {
    auto& data = m_services.data;
    core::HttpForm form;
    form.push_back({"ID", data.User_Account_ID.value_or("")});
    form.push_back({"Money", std::to_string(lossLimit)});
    bool answered = false;
    net::WebCallback on_answer = [this, &answered](const Json& answer) {
        // Set before the answer is examined, so even one with a retCode of zero or less ends the
        // wait below instead of running it to the deadline.
        answered = true;
        auto& data = m_services.data;
        const Json& limit = json_member(answer, "player_limit");
        if (json_int(limit, "retCode") <= 0)
            return;
        if (!data.Server_Sate) {
            m_services.watchdog.GoLogIn();
            return;
        }
        if (json_int(limit, "Limit_Time") == 1) {
            // all_ready_function tests this box as soon as the report returns, which is how a
            // reached limit keeps the next hand from being readied.
            data.MessageBox = Message_BoxType::Limit;
            call_hook(m_services.hooks.GoLobby, "GoLobby (leave)", *this);
        }
    };
    bool failed = false;
    net::WebFailureCallback on_failure = [&failed](const net::WebCallFailure&) { failed = true; };
    // Stopped with this sequence: its callbacks write into this frame.
    const core::ScopedSequence call(sequences().start(
        m_services.web.ServerCommunication(data.Sever.value_or("") + protocol::path::Player_Limit,
                                           std::move(form), std::move(on_answer), std::move(on_failure))));
    // A call that never answers calls nothing: the hand goes on after the bound.
    auto& time = loop().time();
    // The bound is measured in real time, unlike the table-clear wait, which follows the scaled
    // clock.
    const double deadline = time.real_time() + loss_limit_answer_seconds;
    auto over = core::wait_until([&] { return answered || failed || time.real_time() >= deadline; });
    co_await over;
    call.stop();
    // A failed call and one cut off at the deadline both end here. Neither is passed on to the
    // caller, which goes on to the next step.
    if (!answered)
        log_warning("PHP CallBack Error");
}

// Returns at once when the table is already clear. Otherwise it depends on on_room_table_clear to
// set the flag while this sequence is suspended; BlindSetting lowers the flag again for each new
// hand.
core::Sequence HoldemMainScript::wait_for_table_clear() {
    // An answer lost in a reconnection would hold the table for ever: ask again while none came.
    auto& time = loop().time();
    while (!IsRoomTableClear) {
        queue(event::RoomTableClear);
        const double ask_again = time.scaled_time() + table_clear_ask_again_seconds;
        auto answered_or_due =
            core::wait_until([&] { return IsRoomTableClear || time.scaled_time() >= ask_again; });
        // The wait can end for either reason, so the loop condition decides: an answer that says
        // the table is not clear yet leads to another request once the interval is over.
        co_await answered_or_due;
    }
}

// Releases wait_for_table_clear and refreshes the blind on the way, so the bust-out check that
// follows the wait compares the stack with the blind from this answer.
void HoldemMainScript::on_room_table_clear(const Json& payload) {
    auto& data = m_services.data;
    IsRoomTableClear = json_bool(payload, "Result");
    data.Room_BuyIn = json_int(payload, "BuyIn");
    data.Room_Blind = json_int(payload, "Blind");
}

// Sends the Ready that all_ready_function withholds during a tournament break. Lowering the
// trigger first makes it a single request, however often this is called afterwards.
void HoldemMainScript::update_break_end() {
    auto& data = m_services.data;
    if (data.BreakTrigger && !data.TournamentBreak) {
        data.BreakTrigger = false;
        queue(event::Ready);
    }
}

void HoldemMainScript::SetBlind() {
    if (IsAllready)
        return;
    // Raised before the request goes out, because on_set_blind drops its answer while the flag is
    // down. It also turns a repeated call into a no-op until EndDataReset lowers it.
    IsAllready = true;
    queue(event::Set_Blind);
    log_info("SendEmit :Set Blind");
    auto& data = m_services.data;
    if (!on_tournament_table(data))
        return;
    // The guard at the top makes this one count per hand, and only tournament hands reach it.
    ++data.GameCount;
    queue(event::ReturnMyRank);
    queue(event::Tournament_BlindUpGo);
    data.FeedBackSet = true;
}

} // namespace holdem::table
