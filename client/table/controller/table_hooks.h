#pragma once

#include "client/core/frame/sequence.h"
#include "common/json_text.h"

#include <functional>
#include <string_view>

namespace holdem::table {

class HoldemMainScript;

// The table's operations that the betting turn, the streets, the showdown, participation, room
// moves, the in-table menu and the bubbles bring. The controller dispatches every table event and
// calls these at their places; a hook left empty logs one line and does nothing.
struct TableHooks {
    using EventHook = std::function<void(HoldemMainScript&, const Json&)>;
    using Action = std::function<void(HoldemMainScript&)>;

    // The event form of `Betting`: "Betting", and the first turn of a hand ("GameStart").
    EventHook Betting;
    // The local turn, its clock started at the given seconds (a snapshot's running turn).
    std::function<void(HoldemMainScript&, double startTime)> BettingTurn;
    // "ACTION": the server folded the local player.
    EventHook ACTION;
    // "RankView".
    EventHook RankSetting;
    // "RoundEnd", "GameEnd", "FoldEnd": each starts its sequence and keeps it in `MainSequence`.
    EventHook RoundEnd;
    EventHook GameEnd;
    EventHook FoldEnd;
    // "ReReady": the end-of-hand reset with a new round of readiness.
    Action EndDataReset;
    // "Change_ParticipationType".
    EventHook ChangeParticipationType;
    // "RebuyCheck", "BigBlindRequest", "ReadyAgain": the rebuy and big-blind answers.
    EventHook RebuyCheck;
    EventHook BigBlindRequest;
    EventHook ReadyAgain;
    // "IsChangeRoom", "IsTournamentEnd": the tournament checks' answers.
    EventHook IsChangeRoom;
    EventHook IsTournamentEnd;
    // "Move_Room" (`Room_Clear_And_Move`), and the room move the between-hands sequence starts.
    EventHook Room_Clear_And_Move;
    Action Move_Room;
    Action GoLobby;
    // "DisConnect".
    EventHook DisConnect;
    // The tournament checks between hands; the caller waits for the sequence.
    std::function<core::Sequence(HoldemMainScript&)> TournamentConnect;
    // The in-table menu's big-blind choice and its reservation reset.
    std::function<void(HoldemMainScript&, bool isBigBind)> BigBlindOrNextGameButton;
    Action ResetPanel;
    // "EMOTICON", "SPEECH": the seat views' bubbles.
    EventHook EMOTICON;
    EventHook SPEECH;
};

// Logs that a hook is not filled yet; `name` is the operation's.
void log_unfilled_hook(std::string_view name);

// Calls the hook, or logs that it is empty.
template <class Hook, class... Args>
void call_hook(const Hook& hook, std::string_view name, Args&&... args) {
    if (!hook) {
        log_unfilled_hook(name);
        return;
    }
    hook(std::forward<Args>(args)...);
}

} // namespace holdem::table
