/*
 * Applies a participation change from the server to the table's seats, buttons and stored state.
 * The event is first reduced to a Change: who it concerns, which seat and which view. An ordered
 * list of cases is then searched, and the first match does the work. Cases for the local player
 * often switch buttons off at once and bring some back through a delayed callback after the
 * settling time. Whether the local player counts as seated or watching is read from the visibility
 * of the local seat's node, so the cases that show or hide that node also decide how the next
 * event is treated.
 */
#include "client/table/participation/change_participation_type.h"

#include "client/core/frame/sequence.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/net/session/radis_connect.h"
#include "client/table/bubbles/emoticon_button_action.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/menu/holdem_sub_script.h"
#include "client/table/menu/menu_hooks.h"
#include "client/table/participation/rebuy_panel.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <functional>
#include <string>

namespace holdem::table {
namespace {

namespace event = protocol::event;
using core::UserParticipation_Type;

// What every case reads of the event.
struct Change {
    // The table and the event are held by reference, so a Change is good just for the duration of
    // the call that made it. Delayed callbacks capture the table and plain values instead.
    HoldemMainScript& table;
    const Json& event;
    std::string state;
    // "Index" as it came, possibly outside the table; names_a_seat tells whether it can be used as
    // a seat.
    int seat;
    // Stays local_view for the local player, and also for another player who stands up, whose seat
    // is looked up from "PrevIndex" instead.
    int view;
    bool local;
    bool names_a_seat; // "Index" names a seat of the table
};

void usable(const core::Ref<core::Button>& button, bool on) {
    if (button)
        button->set_interactable(on);
}

void menu_buttons(HoldemMainScript& t, bool watching, bool sit_out) {
    usable(t.watchingModeButton, watching);
    usable(t.sitOutButton, sit_out);
}

void emoticons_usable(HoldemMainScript& t, bool on) {
    if (t.emoticonButtonAction)
        t.emoticonButtonAction->set_usable(on);
}

void close_menu(HoldemMainScript& t) {
    if (HoldemSubScript* menu = table_menu(t))
        core::set_shown(menu->menuPanel, false);
}

// The callback is taken by value so that it lives in the coroutine's own frame during the wait; a
// reference would dangle once later() has returned.
core::Sequence after_settling(std::function<void()> then) {
    co_await core::wait_real_seconds(participation_settle_seconds);
    then();
}

// Returns at once, and the callback runs after the settling time. The callbacks hold the table by
// reference, so the table has to outlive its sequences. Nothing here cancels an earlier callback,
// so two changes in quick succession both get theirs.
void later(HoldemMainScript& t, std::function<void()> then) {
    t.sequences().start(after_settling(std::move(then)));
}

void queue_packet(HoldemMainScript& t, std::string name) {
    t.services().session.SocketEmit(std::move(name));
}

// The local seat and the last opponent view take turns: a seated player sees the former, a watcher
// the latter. With 8 opponent views the one switched is number 7.
void show_local_seat(HoldemMainScript& t, bool shown) {
    if (PlayerScript* seat = t.player())
        seat->node().set_active(shown);
    if (OtherPlayerScript* spectator_view = t.opponent(t.seats.other_count() - 1))
        spectator_view->node().set_active(!shown);
}

// Separates a seated player from a watcher in the list of cases. It reads the node's own active
// flag, which show_local_seat sets.
bool local_seat_shown(const HoldemMainScript& t) {
    const PlayerScript* seat = t.player();
    return seat && seat->node().active_self();
}

// Null for the local player, for a view that doesn't exist, and for a view whose myIndex is
// negative.
OtherPlayerScript* seated_opponent(const Change& c) {
    OtherPlayerScript* other = c.local ? nullptr : c.table.opponent(c.view);
    return other && other->myIndex >= 0 ? other : nullptr;
}

void write_local_money(HoldemMainScript& t) {
    if (PlayerScript* seat = t.player())
        core::set_text(seat->moneyLabel, core::N0(t.data().User_InGameChips));
}

// 1. Another player takes part.
void other_takes_part(const Change& c) {
    OtherPlayerScript* other = seated_opponent(c);
    if (!other)
        return;
    core::set_shown(other->sitOutLabel, false);
    core::set_shown(other->bookingLabel, false);
    const std::int64_t money = json_long(c.event, "Money");
    c.table.data().Other_Info[c.view] = {json_text(c.event, "Name"), money};
    core::set_text(other->moneyLabel, core::N0(money));
}

// 2. The local player, seated, takes part.
void seated_player_takes_part(const Change& c) {
    HoldemMainScript& t = c.table;
    // A rebuy set the stack from its slider before the server agreed: the server's stack counts.
    t.data().User_InGameChips = json_long(c.event, "Money");
    // Not null here: this case runs only after local_seat_shown has found the seat.
    PlayerScript* seat = t.player();
    core::set_shown(seat->sitOutLabel, false);
    core::set_shown(seat->bookingLabel, false);
    core::set_shown(t.actionPanel, true);
    core::set_shown(t.participationButton, false);
    emoticons_usable(t, true);
    write_local_money(t);
    // A player not yet ready answers with Ready and keeps both menu buttons off; one already ready
    // gets them back after the settling time.
    if (!t.IsAllready) {
        menu_buttons(t, false, false);
        queue_packet(t, event::Ready);
        log_info("SendEmit : Ready");
        return;
    }
    later(t, [&t] { menu_buttons(t, true, true); });
}

// 3. The local player, watching, takes a free seat.
void watcher_takes_part(const Change& c) {
    HoldemMainScript& t = c.table;
    t.data().User_InGameChips = json_long(c.event, "Money");
    // The seat is made visible in this case, so a further "Participation" for the local player is
    // handled as that of a seated one.
    core::set_shown(t.actionPanel, true);
    show_local_seat(t, true);
    t.data().Room_Index = c.seat;
    core::set_shown(t.participationButton, false);
    emoticons_usable(t, true);
    t.RoomReset();
    write_local_money(t);
    queue_packet(t, event::PlayerList);
    // The participation button was hidden above and comes back after the settling time only for a
    // player who is already ready.
    if (!t.IsAllready)
        menu_buttons(t, false, false);
    else
        later(t, [&t] { core::set_shown(t.participationButton, true); });
}

// 4. and 7. The local player asked for a seat and the table had none.
void no_free_seat(const Change& c, bool then_offer_participation) {
    HoldemMainScript& t = c.table;
    t.data().ParticipationType = UserParticipation_Type::Watching;
    t.data().Room_Index = c.seat;
    t.UsingMessageBox_OK("테이블에 자리가 없습니다.");
    later(t, [&t, then_offer_participation] {
        menu_buttons(t, true, true);
        if (then_offer_participation)
            core::set_shown(t.participationButton, true);
    });
}

// Goes by the type stored on this client, not by the state in the event, so a sit-out doesn't open
// the panel unless the stored type is Booking.
void open_rebuy_when_booking(HoldemMainScript& t) {
    if (t.data().ParticipationType != UserParticipation_Type::Booking)
        return;
    if (RebuyPanel* rebuy = rebuy_panel(t))
        rebuy->Open();
}

// 5. The local player, seated, sits out or books.
void seated_player_steps_out(const Change& c) {
    HoldemMainScript& t = c.table;
    PlayerScript* seat = t.player();
    // The case list lets just "SitOut" and "Booking" through to here, so false means a booking.
    const bool sitting_out = c.state == "SitOut";
    core::set_shown(sitting_out ? seat->sitOutLabel : seat->bookingLabel, true);
    core::set_shown(t.actionPanel, false);
    seat->Play = false;
    close_menu(t);
    menu_buttons(t, false, false);
    // The watching button returns in both cases, the participation button just after a sit-out;
    // the sit-out button stays off. The flag is copied into the callback because the Change is
    // gone by then.
    later(t, [&t, sitting_out] {
        if (sitting_out)
            core::set_shown(t.participationButton, true);
        usable(t.watchingModeButton, true);
    });
    open_rebuy_when_booking(t);
}

// 6. The local player, watching, books a free seat.
void watcher_books(const Change& c) {
    HoldemMainScript& t = c.table;
    // Shown first, which also hides the spectator's extra view; from here on the local player
    // counts as seated.
    show_local_seat(t, true);
    core::set_shown(t.player()->bookingLabel, true);
    t.data().Room_Index = c.seat;
    core::set_shown(t.participationButton, true);
    menu_buttons(t, false, false);
    t.RoomReset();
    queue_packet(t, event::PlayerList);
    open_rebuy_when_booking(t);
}

// 9. Another player sits out or books.
void other_steps_out(const Change& c) {
    OtherPlayerScript* other = c.table.opponent(c.view);
    if (!other)
        return;
    // A sit-out is marked on any view that exists, while a booking also needs the view to have a
    // seat index.
    if (c.state == "SitOut")
        core::set_shown(other->sitOutLabel, true);
    else if (seated_opponent(c))
        core::set_shown(other->bookingLabel, true);
}

// 10. Another player leaves the seat to watch: removed where the seat was.
void other_stands_up(const Change& c) {
    if (!c.event.is_object() || !c.event.contains("PrevIndex"))
        return;
    // The hook gets a copy whose "Index" is the seat being left, since the event itself is const
    // and its "Index" may name another place. With "Index" -1 and "PrevIndex" 3, the copy says 3.
    Json removed = c.event;
    removed["Index"] = json_int(c.event, "PrevIndex");
    HoldemMainScript& t = c.table;
    // A "PrevIndex" with no view at this table ends here, and the hook isn't called.
    if (t.view_of_seat(json_int(removed, "Index"), "participation change (PrevIndex)"))
        call_hook(t.services().hooks.DisConnect, "DisConnect (a player leaves)", t, removed);
}

// 10. The local player leaves the seat to watch.
void local_stands_up(const Change& c) {
    HoldemMainScript& t = c.table;
    core::set_shown(t.actionPanel, false);
    t.data().Room_Index = c.seat;
    // The label and the Play flag are cleared before the seat is hidden, so a later return to it
    // doesn't start with the old sit-out mark.
    if (PlayerScript* seat = t.player()) {
        seat->Play = false;
        core::set_shown(seat->sitOutLabel, false);
    }
    show_local_seat(t, false);
    close_menu(t);
    menu_buttons(t, false, false);
    emoticons_usable(t, false);
    t.RoomReset();
    queue_packet(t, event::PlayerList);
    later(t, [&t] { core::set_shown(t.participationButton, true); });
}

bool is_stepping_out(const Change& c) {
    return c.state == "Booking" || c.state == "SitOut";
}

// One row of the list below. A row relies on those above it having failed: "the watcher takes a
// seat" tests nothing but the state, because other players, seatless answers and a seated player
// have been taken already. Moving a row can therefore change which one runs. The last row matches
// anything, so an event that gets this far is always handled.
struct Case {
    const char* name;
    bool (*matches)(const Change&);
    void (*run)(const Change&);
};

// In order; the first that matches runs.
// clang-format off
constexpr Case cases[] = {
    {"another player takes part",
     [](const Change& c) { return c.state == "Participation" && !c.local; }, other_takes_part},
    {"no seat to take part in",
     [](const Change& c) { return c.state == "Participation" && !c.names_a_seat; },
     [](const Change& c) { no_free_seat(c, false); }},
    {"the seated player takes part",
     [](const Change& c) { return c.state == "Participation" && local_seat_shown(c.table); }, seated_player_takes_part},
    {"the watcher takes a seat",
     [](const Change& c) { return c.state == "Participation"; }, watcher_takes_part},
    {"another player sits out or books",
     [](const Change& c) { return is_stepping_out(c) && !c.local; }, other_steps_out},
    {"no seat to book",
     [](const Change& c) { return is_stepping_out(c) && !c.names_a_seat; },
     [](const Change& c) { no_free_seat(c, true); open_rebuy_when_booking(c.table); }},
    {"the seated player sits out or books",
     [](const Change& c) { return is_stepping_out(c) && local_seat_shown(c.table); }, seated_player_steps_out},
    {"the watcher books a seat",
     is_stepping_out, watcher_books},
    {"another player stands up to watch",
     [](const Change& c) { return !c.local; }, other_stands_up},
    {"the player stands up to watch",
     [](const Change&) { return true; }, local_stands_up},
};
// clang-format on

} // namespace

void ChangeParticipationType(HoldemMainScript& table, const Json& event) {
    const auto& data = table.data();
    const int seat = json_int(event, "Index");
    const bool local = json_text(event, "Name") == data.User_Name;
    // With Room_MaxMember 9, seats 0 to 8 qualify, while -1 and 9 don't.
    const bool names_a_seat = seat >= 0 && seat < data.Room_MaxMember;
    const std::string state = json_text(event, "ParticipationType");
    int view = local_view;
    // Another player's seat must be one of the table's; one standing up is told at "PrevIndex".
    if (!local && (state == "Participation" || state == "Booking" || state == "SitOut")) {
        // Without a view there is nothing to update, so the event is dropped before any case runs.
        // Any other state skips this lookup and falls through to the stand-up rows.
        const auto found = table.view_of_seat(seat, "participation change");
        if (!found)
            return;
        view = *found;
    }
    const Change change{table, event, state, seat, view, local, names_a_seat};
    for (const Case& c : cases)
        if (c.matches(change)) {
            log_info(std::string("table: participation: ") + c.name);
            c.run(change);
            return;
        }
}

} // namespace holdem::table
