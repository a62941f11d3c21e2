/*
 * Connects the realtime socket to the open table screen. register_table_events goes through the
 * routes array and adds one socket handler per entry; when an event arrives, the handler looks up
 * the table through OpenScreens and passes it to the route's function. Some routes call the
 * table's own methods, others call a hook, and seat events first check that their Index names a
 * seat. reset_table_for_new_room uses the same lookup to clear the table.
 */
#include "client/table/controller/table_events.h"

#include "client/core/realtime.h"
#include "client/core/screen/open_screens.h"
#include "client/net/session/radis_connect.h"
#include "client/table/controller/holdem_main_script.h"
#include "common/json_text.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <memory>

namespace holdem::table {
namespace {

namespace event = protocol::event;

using Handler = void (*)(HoldemMainScript&, const Json&);

// The hook an event goes to, once its "Index" names one of the table's seats.
template <TableHooks::EventHook TableHooks::*hook>
void to_seat_hook(HoldemMainScript& table, const Json& payload, std::string_view name) {
    // An Index that matches no seat drops the event here, before the hook could use it.
    if (!table.view_of_seat(json_int(payload, "Index"), name))
        return;
    call_hook(table.services().hooks.*hook, name, table, payload);
}

// The handler is a plain function pointer, so routes can be constexpr; its lambdas capture nothing
// and get table and payload as arguments.
struct Route {
    // Set_ANTE and Set_Ante are separate entries: the first only writes a log line, the second
    // calls AntePay.
    const char* name;
    Handler handle;
};

// clang-format off
constexpr Route routes[] = {
    {event::RoomSetting, [](HoldemMainScript& t, const Json& p) { t.RoomSetting(p); }},
    {event::Set_ANTE,    [](HoldemMainScript&, const Json&) { log_info("플레이어가 ANTE를 지불했습니다."); }},
    {event::Set_Blind,   [](HoldemMainScript& t, const Json& p) { t.on_set_blind(p); }},
    {event::CardSetting, [](HoldemMainScript& t, const Json& p) { t.on_card_setting(p); }},
    {event::GameStart,   [](HoldemMainScript& t, const Json& p) { t.GameStart(p); }},
    {event::RankView,    [](HoldemMainScript& t, const Json& p) {
        call_hook(t.services().hooks.RankSetting, "RankSetting", t, p); }},
    {event::Betting,     [](HoldemMainScript& t, const Json& p) {
        call_hook(t.services().hooks.Betting, "Betting (event)", t, p); }},
    {event::RoundEnd,    [](HoldemMainScript& t, const Json& p) {
        call_hook(t.services().hooks.RoundEnd, "RoundEnd (street end)", t, p); }},
    {event::GameEnd,     [](HoldemMainScript& t, const Json& p) {
        call_hook(t.services().hooks.GameEnd, "GameEnd (showdown)", t, p); }},
    {event::FoldEnd,     [](HoldemMainScript& t, const Json& p) {
        call_hook(t.services().hooks.FoldEnd, "FoldEnd (fold win)", t, p); }},
    {event::ACTION,      [](HoldemMainScript& t, const Json& p) {
        to_seat_hook<&TableHooks::ACTION>(t, p, "ACTION (server fold)"); }},
    {event::EMOTICON,    [](HoldemMainScript& t, const Json& p) {
        to_seat_hook<&TableHooks::EMOTICON>(t, p, "EmoticonAnimation"); }},
    {event::SPEECH,      [](HoldemMainScript& t, const Json& p) {
        to_seat_hook<&TableHooks::SPEECH>(t, p, "SpeechAnimation"); }},
    {event::DisConnect,  [](HoldemMainScript& t, const Json& p) {
        to_seat_hook<&TableHooks::DisConnect>(t, p, "DisConnect (a player leaves)"); }},
    {event::Move_Room,   [](HoldemMainScript& t, const Json& p) {
        call_hook(t.services().hooks.Room_Clear_And_Move, "Room_Clear_And_Move", t, p); }},
    {event::Set_Ante,    [](HoldemMainScript& t, const Json&) { t.AntePay(); }},
};
// clang-format on

} // namespace

// session and open_screens are captured by reference and must outlive the socket's handlers. The
// table is looked up per event, so the registration is not tied to a particular table.
void register_table_events(net::Radis_Connect& session, const core::OpenScreens& open_screens) {
    core::Realtime& socket = session.SocketComponent();
    for (const Route& route : routes)
        socket.on(route.name, [&session, &open_screens, route](const Json& payload) {
            open_screens.with<HoldemMainScript>([&](HoldemMainScript& table) {
                route.handle(table, payload);
                session.debug_line(std::string(route.name) + " OK");
            });
        });
}

std::function<void()> reset_table_for_new_room(const core::OpenScreens& open_screens) {
    // The returned function keeps a reference to open_screens, which must live as long as the
    // function does.
    return [&open_screens] {
        open_screens.with<HoldemMainScript>([](HoldemMainScript& table) { table.RoomReset(); });
    };
}

} // namespace holdem::table
