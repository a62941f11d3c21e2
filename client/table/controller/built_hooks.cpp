/*
 * Connects the table's hooks to HoldemMainScript methods, so callers can run an operation by its
 * hook. Each lambda captures nothing and acts on the table passed to it, so the returned value is
 * tied to no table. Hooks not set here, such as Move_Room and TournamentConnect, stay empty, and
 * callers must allow for that.
 */
#include "client/table/controller/built_hooks.h"

#include "client/table/controller/holdem_main_script.h"

namespace holdem::table {

TableHooks built_table_hooks() {
    TableHooks hooks;
    hooks.Betting = [](HoldemMainScript& table, const Json& event) { table.Betting(event); };
    hooks.BettingTurn = [](HoldemMainScript& table, double startTime) { table.Betting(startTime); };
    hooks.ACTION = [](HoldemMainScript& table, const Json& event) { table.ServerFold(event); };
    hooks.RankSetting = [](HoldemMainScript& table, const Json& event) { table.RankSetting(event); };
    hooks.RoundEnd = [](HoldemMainScript& table, const Json& event) { table.RoundEnd(event); };
    hooks.GameEnd = [](HoldemMainScript& table, const Json& event) { table.GameEnd(event); };
    hooks.FoldEnd = [](HoldemMainScript& table, const Json& event) { table.FoldEnd(event); };
    // Passing true makes the reset go straight on to AllReadyFunction.
    hooks.EndDataReset = [](HoldemMainScript& table) { table.EndDataReset(true); };
    hooks.DisConnect = [](HoldemMainScript& table, const Json& event) { table.DisConnect(event); };
    hooks.GoLobby = [](HoldemMainScript& table) { table.GoLobby(); };
    return hooks;
}

} // namespace holdem::table
