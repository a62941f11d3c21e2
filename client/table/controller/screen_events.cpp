// The table screen's own group of realtime handlers: registered when it opens, removed when it
// closes.
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/controller/table_screen_events.h"
#include "common/protocol/event_names.h"

namespace holdem::table {
namespace {

namespace event = protocol::event;

} // namespace

// Builds the list of event names and handlers, wraps every entry with a debug line and gives the
// group to screen_events.take, whose result goes to keep. The handlers capture this, so none of
// them may run after the script is gone.
void HoldemMainScript::register_screen_events() {
    auto& hooks = m_services.hooks;
    using Handle = std::function<void(const Json&)>;
    // Wraps a hook as a handler. It holds a pointer to the member, not the hook itself, so
    // m_services.hooks is read when the event arrives and a hook filled in after registration is
    // still called.
    auto hook = [this](TableHooks::EventHook TableHooks::*member, std::string_view name) -> Handle {
        return [this, member, name](const Json& payload) {
            call_hook(m_services.hooks.*member, name, *this, payload);
        };
    };
    std::vector<std::pair<std::string, Handle>> handlers{
        {event::Change_ParticipationType,
         hook(&TableHooks::ChangeParticipationType, "ChangeParticipationType")},
        {event::RebuyCheck, hook(&TableHooks::RebuyCheck, "RebuyCheck")},
        {event::BigBlindRequest, hook(&TableHooks::BigBlindRequest, "BigBlindRequest")},
        {event::SetAnte, [this](const Json&) { on_set_ante_if_ante_table(); }},
        {event::ReReady,
         [this, &hooks](const Json&) { call_hook(hooks.EndDataReset, "EndDataReset", *this); }},
        {event::ReadyAgain, hook(&TableHooks::ReadyAgain, "ReadyAgain")},
        {event::IsChangeRoom, hook(&TableHooks::IsChangeRoom, "IsChangeRoom")},
        {event::IsTournamentEnd, hook(&TableHooks::IsTournamentEnd, "IsTournamentEnd")},
        {event::RoomTableClear, [this](const Json& payload) { on_room_table_clear(payload); }},
        {event::All_Ready, [this](const Json&) { SetBlind(); }},
        {event::PlayerList, [this](const Json& payload) { on_player_list(payload); }},
    };
    TableScreenEvents::Handlers registered;
    for (auto& [name, handle] : handlers)
        registered.emplace_back(name, [this, name, handle](const Json& payload) {
            // The handler runs first, so the OK line means it returned; one that throws leaves no
            // line.
            handle(payload);
            debug_line(name + " OK");
        });
    keep(m_services.screen_events.take(std::move(registered)));
}

void HoldemMainScript::on_set_ante_if_ante_table() {
    // SetAnte is ignored unless the room has an ante.
    if (m_services.data.Room_IsAnte)
        AntePay();
}

} // namespace holdem::table
