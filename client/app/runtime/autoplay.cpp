/*
 * Drives the client through its own controls in four stages, and frame() runs one stage's step per
 * call. Lobby waits for the account's money, Joining clicks through to a table, AtTable plays
 * turns, and leaving goes back to Lobby or on to MoneyCheck. Between frames on_packet feeds the
 * hand ledger and closes finished hands, so the packets decide when a hand is over while the
 * frames press the buttons. Both work on the shared State, whose clock is the time of the latest
 * frame. A fault or the final reckoning sets the exit code, which stops further stage work.
 */
#include "client/app/runtime/autoplay.h"

#include "client/app/runtime/autoplay_choice.h"
#include "client/app/runtime/autoplay_turn.h"
#include "client/app/runtime/client_runtime.h"
#include "client/app/runtime/control_channel.h"
#include "client/app/runtime/demo_sign_in.h"
#include "client/app/runtime/hand_ledger.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/input/input.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/core/util/uniform_random.h"
#include "client/lobby/lobby.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/protocol/event_names.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace holdem::app {
namespace {

namespace event = protocol::event;

// A lobby step waits this long for its control to show.
constexpr double join_step_limit_seconds = 20.0;
// The lobby's own "Money Check" is awaited this long before the autoplay asks.
constexpr double money_check_wait_seconds = 5.0;
// Counted from the same moment as the wait above, so a request sent after 5 s has about 15 s left
// to be answered.
constexpr double money_check_limit_seconds = 20.0;
// A client that has not asked for the next hand this long after the end is checked as it stands.
constexpr double settle_limit_seconds = 30.0;
// A seated player is dealt a hand within this long.
constexpr double no_hand_limit_seconds = 60.0;
// Frame 0 presses at x 400, frames 1 to 11 move on by 25 each, and frame 12 releases at 400 + 25 *
// 12 = 700.
constexpr int squeeze_drag_frames = 12;
constexpr double squeeze_drag_step = 25.0;
constexpr std::string_view slots_path = "Canvas/HoldemPanel/RoomListPanel/holdemRoomList/Content/";

bool clicked(ClientRuntime& runtime, const std::string& path) {
    return run_control_command(runtime, "click " + path).line == "ok";
}

// A reply other than "ok " and its JSON gives a null value, and text that does not parse gives a
// discarded one. Neither is an object, so callers test is_object() before reading.
Json state_of(ClientRuntime& runtime, const std::string& path) {
    const std::string line = run_control_command(runtime, "state " + path).line;
    return line.starts_with("ok ") ? Json::parse(line.substr(3), nullptr, false) : Json();
}

bool node_shown(ClientRuntime& runtime, const std::string& path) {
    const Json state = state_of(runtime, path);
    return state.is_object() && json_bool(state, "active");
}

std::string slot(int place) {
    return std::string(slots_path) + "RoomSlot_" + std::to_string(place);
}

// The listed rooms: none, or all of nine seats.
int listed_rooms(ClientRuntime& runtime, bool* all_nine) {
    // Slots are counted from 0 up to the first without a RoomID node: if slots 0 to 2 answer and
    // slot 3 does not, the count is 3. An empty list leaves the nine-seat flag true, so callers
    // must check the count as well.
    int count = 0;
    bool nine = true;
    for (; state_of(runtime, slot(count) + "/RoomID").is_object(); ++count)
        nine = nine && node_shown(runtime, slot(count) + "/NinePlayers");
    if (all_nine)
        *all_nine = nine;
    return count;
}

// One step of the way to a table. The ready test is polled every frame until it holds, then act
// runs once; a false result from act ends the run. The name goes into the fault text.
struct JoinStep {
    std::string waiting_for;
    std::function<bool()> ready;
    std::function<bool()> act;
};

enum class Stage { Lobby, Joining, AtTable, MoneyCheck };

} // namespace

// Everything the stages and the packet handler share. Times are seconds into the run, and a packet
// that arrives between frames is stamped with the last frame's time.
struct Autoplay::State {
    ClientRuntime& runtime;
    AutoplayOptions options;
    std::ostream& report;
    core::Well512 random;
    HandLedger ledger;
    Stage stage = Stage::Lobby;
    double stage_since = 0;
    double now = 0;

    // The money reckoning: the account's money from its first "Money Check", less each buy-in,
    // plus each cash-out.
    std::optional<std::int64_t> account_money;
    // Set once, before the first join, and from then on changed only by buy-ins and cash-outs,
    // while account_money is overwritten by each server answer. The table code dereferences it
    // without a test, relying on the lobby stage having filled it.
    std::optional<std::int64_t> reckoning;
    bool money_check_asked = false;
    bool money_check_answered = false;
    std::int64_t buy_in = 0;

    std::vector<JoinStep> join;
    // The index of the next step to run; equal to the size of the list once joining is done.
    std::size_t join_step = 0;
    double join_step_since = 0;

    bool seated = false;
    int hands_dealt = 0;
    int joins = 0;
    bool final_leave = false;
    double hand_ended_at = 0;
    // The stacks the table showed in its last frame: a leave closes it before the hand is checked.
    SeatStacks stacks_seen;
    std::map<std::string, int> endings;
    std::vector<std::string> inputs;

    // The turn being played: its inputs, one per pause.
    std::vector<TurnInput> turn;
    std::size_t turn_input = 0;
    bool turn_seen = false;
    double next_input_at = 0;
    // Raised by a server "Betting" packet for another seat and lowered when a pre-action is drawn,
    // so one such packet leads to at most one draw.
    bool pre_action_due = false;
    bool squeeze_decided = false;
    // The drag's next frame, or -1 when no drag is under way.
    int squeeze_frame = -1;
    std::optional<int> exit_code;

    State(ClientRuntime& r, AutoplayOptions o, std::ostream& out)
        : runtime(r), options(std::move(o)), report(out), random(options.seed) {}

    table::HoldemMainScript* table() { return runtime.open_screens().find<table::HoldemMainScript>(); }
    std::string active_scene() {
        const core::Scene* scene = runtime.scenes().active_scene();
        return scene ? scene->name() : std::string();
    }
    // The table screen can still be open after the scene has changed to the lobby, so both are
    // checked.
    bool table_shown() { return table() && !net::is_lobby_scene(active_scene()); }

    void write(Json line) { report << line.dump() << std::endl; }

    // Adds the fault to the given record, or to an empty one, and writes it as the last line. It
    // only sets the exit code, so callers must return straight after it.
    void fail(std::string reason, Json record = Json()) {
        say("autoplay stopped: " + reason);
        Json line = record.is_object() ? std::move(record) : Json::object();
        line["fault"] = std::move(reason);
        line["ok"] = false;
        write(std::move(line));
        exit_code = 1;
    }

    void enter(Stage next) {
        stage = next;
        stage_since = now;
    }

    void build_join_steps();
    void lobby_frame();
    void join_frame();
    void table_frame();
    void money_check_frame();
    void plan_turn(table::HoldemMainScript& table);
    void squeeze_frame_step(table::HoldemMainScript& table);
    // Leaving, the table's seats may already be cleared for the lobby: its last frame's stacks count.
    void finish_hand(bool leaving = false);
    SeatStacks client_stacks();
    void on_hand_end();
    void left_table();
};

// Lists the clicks from the lobby to a table, in the order the panels open. Six seats goes through
// the buy-in list and its beginner level; otherwise a nine-seat room is picked from the room list.
// The list is built afresh for each join, which also restarts the step timer.
void Autoplay::State::build_join_steps() {
    join.clear();
    auto& r = runtime;
    join.push_back({"the hold'em button", [&r] { return r.open_screens().find<lobby::Lobby>() != nullptr; },
                    [&r] { return clicked(r, "HoldemButton"); }});
    join.push_back({"the room list",
                    [&r] { return node_shown(r, "Canvas/HoldemPanel") && listed_rooms(r, nullptr) > 0; },
                    [] { return true; }});
    if (options.seats == 6) {
        join.push_back({"the buy-in list", [] { return true; },
                        [&r] { return node_shown(r, "BuyInListPanel") || clicked(r, "ListModeButton"); }});
        join.push_back({"the beginner level", [&r] { return node_shown(r, "BuyInListPanel"); },
                        [&r] { return clicked(r, "Beginner"); }});
        // The same button is clicked a second time: the step before picks the level, this one
        // starts it. As join_frame runs one step per call, the two clicks fall in different
        // frames.
        join.push_back(
            {"the beginner level's start", [] { return true; }, [&r] { return clicked(r, "Beginner"); }});
    } else {
        // The mode button is pressed only if the buy-in list is showing; when the room list is
        // already up, the step passes without a click.
        join.push_back({"the room list mode", [] { return true; },
                        [&r] { return !node_shown(r, "BuyInListPanel") || clicked(r, "ListModeButton"); }});
        join.push_back({"the nine-seat filter", [&r] { return listed_rooms(r, nullptr) > 0; },
                        [&r] { return clicked(r, "RoomMemberFilterButton_2"); }});
        join.push_back({"a nine-seat room",
                        [&r] {
                            // The filter's result may take some frames to show, so this waits
                            // until the list is filled and has nine-seat rooms alone before the
                            // first slot is clicked.
                            bool nine = false;
                            return listed_rooms(r, &nine) > 0 && nine;
                        },
                        [&r] { return clicked(r, slot(0)); }});
        join.push_back({"the room's entry", [] { return true; }, [&r] { return clicked(r, slot(0)); }});
        join.push_back({"the room information",
                        [&r] { return node_shown(r, "Canvas/enterPanel/RoomInfoPanel"); },
                        [&r] { return clicked(r, "RoomInfoBuyIn"); }});
    }
    join.push_back({"the buy-in panel", [&r] { return node_shown(r, "BuyInPanel"); },
                    [&r] { return clicked(r, "ConfirmBuyIn"); }});
    join.push_back({"the table", [this] { return table() != nullptr; }, [] { return true; }});
    join_step = 0;
    join_step_since = now;
}

// Holds the run in the lobby until the account's money is known, asking for it once if no answer
// came by itself. On later visits the money is already known, so joining starts at once.
void Autoplay::State::lobby_frame() {
    if (!net::is_lobby_scene(active_scene()))
        return;
    if (!account_money) {
        if (!money_check_asked && now - stage_since > money_check_wait_seconds) {
            runtime.session().SocketEmit(event::Money_Check);
            money_check_asked = true;
        }
        if (now - stage_since > money_check_limit_seconds)
            fail("no \"Money Check\" answer in the lobby");
        return;
    }
    if (!reckoning)
        reckoning = account_money;
    build_join_steps();
    enter(Stage::Joining);
}

// Runs at most one step per frame. The time limit applies to each step separately, since the timer
// restarts after every completed one.
void Autoplay::State::join_frame() {
    if (join_step == join.size()) {
        enter(Stage::AtTable);
        return;
    }
    JoinStep& step = join[join_step];
    if (now - join_step_since > join_step_limit_seconds) {
        fail("joining: no " + step.waiting_for + " within 20 s");
        return;
    }
    if (!step.ready())
        return;
    if (!step.act()) {
        fail("joining: " + step.waiting_for + " took no click");
        return;
    }
    ++join_step;
    join_step_since = now;
}

SeatStacks Autoplay::State::client_stacks() {
    const auto& data = runtime.data();
    SeatStacks stacks{{data.Room_Index, data.User_InGameChips}};
    table::HoldemMainScript* screen = table();
    if (!screen)
        return stacks;
    for (int view = 0; view < screen->seats.other_count(); ++view) {
        const table::OtherPlayerScript* other = screen->opponent(view);
        // A negative index marks a view with no player to read.
        if (!other || other->myIndex < 0)
            continue;
        // The chips are looked up by myIndex but filed under origin_Index, the key under which the
        // ledger receives them. A player without an entry is left out rather than counted as zero.
        if (const auto info = data.Other_Info.find(other->myIndex); info != data.Other_Info.end())
            stacks[other->origin_Index] = info->second.second;
    }
    return stacks;
}

// Closes the ledger's hand against the stacks on the client's side and writes its line. The inputs
// are moved into the record and cleared before the fault test, so they never carry over into the
// next hand's line.
void Autoplay::State::finish_hand(bool leaving) {
    HandRecord hand = ledger.finish(leaving || !table_shown() ? stacks_seen : client_stacks());
    Json line = hand.to_json();
    line["inputs"] = inputs;
    inputs.clear();
    if (hand.dealt_in)
        ++endings[hand.ending];
    if (!hand.fault.empty()) {
        fail(hand.fault, std::move(line));
        return;
    }
    write(std::move(line));
}

// At the hand's end event, before the client's own end of hand: a leave asked now goes through
// the exit reservation, which the between-hands sequence honours before "Ready".
void Autoplay::State::on_hand_end() {
    hand_ended_at = now;
    const auto& hand = ledger.current();
    if (!hand || !hand->dealt_in)
        return;
    ++hands_dealt;
    // Below the big blind the table deals the seat no more.
    const bool busted = ledger.last_stack() && *ledger.last_stack() < runtime.data().Room_Blind;
    // With a limit of 0 the run goes on without a last hand. With 100, the hundredth hand dealt to
    // this seat sets the flag; hands it sat out returned above and do not count.
    final_leave = options.hands > 0 && hands_dealt >= options.hands;
    if ((final_leave || busted) && table()) {
        table()->ExitReservation = true;
        say(final_leave ? "leaving after " + std::to_string(hands_dealt) + " hands"
                        : "busted: leaving to join again");
    }
}

// Books the cash-out and picks the next stage. Starting with 10000 and buying in for 2000 leaves a
// reckoning of 8000; leaving with 2500 makes it 10500. If the ledger has no last stack, the buy-in
// is returned unchanged.
void Autoplay::State::left_table() {
    seated = false;
    *reckoning += ledger.last_stack().value_or(buy_in);
    turn.clear();
    if (final_leave) {
        // Cleared so that only an answer arriving after the last leave can end the run; an earlier
        // one would not include this cash-out.
        money_check_answered = false;
        money_check_asked = false;
        enter(Stage::MoneyCheck);
    } else {
        enter(Stage::Lobby);
    }
}

void Autoplay::State::plan_turn(table::HoldemMainScript& screen) {
    turn.clear();
    turn_input = 0;
    next_input_at = now + turn_input_pause_seconds;
    // A toggle set earlier already answers this turn. The input list stays empty, so table_frame
    // presses nothing.
    if (screen.FoldToggle() || screen.CallToggle()) {
        inputs.push_back("pre-action");
        return;
    }
    const TurnSituation situation{screen.actionString[1] == "CHECK", screen.TableTopChip, screen.PrevChips,
                                  runtime.data().User_InGameChips};
    const TurnChoice choice = pick_turn(situation, random);
    inputs.push_back(move_name(choice.move));
    // The coin toss comes after the turn is picked; changing the order or number of draws would
    // change what a given seed plays.
    turn = turn_inputs(choice, random.range(0, 2) == 0);
}

void Autoplay::State::squeeze_frame_step(table::HoldemMainScript& screen) {
    auto& input = runtime.loop().input();
    // The overlay can close during a drag, in which case the pointer is released here so that it
    // does not stay pressed. The reset lets the next overlay be decided anew.
    if (!screen.squeeze_open()) {
        if (squeeze_frame >= 0)
            input.release({0, 0});
        squeeze_decided = false;
        squeeze_frame = -1;
        return;
    }
    // Decided once per overlay. Without the flag, each frame of an undragged overlay would draw
    // again until a drag came up.
    if (!squeeze_decided) {
        squeeze_decided = true;
        squeeze_frame = pick_squeeze_drag(random) ? 0 : -1;
        if (squeeze_frame == 0)
            inputs.push_back("squeeze");
    }
    if (squeeze_frame < 0)
        return;
    const core::Vec2 at{400.0 + squeeze_drag_step * squeeze_frame, 300.0};
    if (squeeze_frame == 0)
        input.press(at);
    else if (squeeze_frame < squeeze_drag_frames)
        input.move(at);
    else
        input.release(at);
    ++squeeze_frame;
    if (squeeze_frame > squeeze_drag_frames)
        squeeze_frame = -1;
}

// A frame at the table: first it notices arriving and leaving, then the checks that can end the
// run, then the squeeze overlay, and last the turn's next input.
void Autoplay::State::table_frame() {
    table::HoldemMainScript* screen = table();
    if (!screen) {
        // A missing screen counts as having left only once the lobby scene is active; in between,
        // the frame simply waits.
        if (seated && net::is_lobby_scene(
                          runtime.scenes().active_scene() ? runtime.scenes().active_scene()->name() : ""))
            left_table();
        else if (!seated && now - stage_since > join_step_limit_seconds)
            fail("the table screen did not open");
        return;
    }
    auto& data = runtime.data();
    // The first frame with the table screen open. The chips in play at this point are the buy-in,
    // taken off the reckoning here and given to the cash-out if no hand supplies a stack.
    if (!seated) {
        seated = true;
        ++joins;
        buy_in = data.User_InGameChips;
        *reckoning -= buy_in;
        ledger.set_seat(data.Room_Index, data.Room_ID.value_or(""));
        say("seated at " + data.Room_ID.value_or("") + ", seat " + std::to_string(data.Room_Index) +
            ", with " + std::to_string(buy_in));
    }
    if (const std::string* fault = ledger.running_fault(now)) {
        const auto& hand = ledger.current();
        fail(*fault, hand ? hand->to_json() : Json());
        return;
    }
    // The wait runs from the later of sitting down and the last hand's end, so after joining again
    // an old hand's end does not use up the limit.
    if (!ledger.current() && now - std::max(stage_since, hand_ended_at) > no_hand_limit_seconds) {
        fail("no hand dealt for 60 s");
        return;
    }
    // Normally a packet closes the hand in on_packet; this covers a client that sends none. The
    // hand may turn out faulty, hence the exit code test after it.
    if (ledger.ended() && now - hand_ended_at > settle_limit_seconds) {
        finish_hand();
        if (exit_code)
            return;
    }
    // Refreshed on each frame between the hand's end and its closing, so a leave has the latest
    // stacks to be checked against.
    if (ledger.ended() && table_shown())
        stacks_seen = client_stacks();
    squeeze_frame_step(*screen);
    const bool my_turn = screen->playState == core::PLAYSTATE_Type::BETTING && screen->context.BettingTimeOn;
    // Inputs left over from a turn that ended early are dropped here, and clearing turn_seen makes
    // the next turn plan its own.
    if (!my_turn) {
        turn_seen = false;
        turn.clear();
        if (pre_action_due && ledger.in_hand() && screen->player() && !screen->player()->fold) {
            pre_action_due = false;
            const PreAction pre = pick_pre_action(random);
            const core::Ref<core::Toggle>& toggle =
                pre == PreAction::CheckFold ? screen->checkFoldToggle_ : screen->checkCallToggle_;
            // For no pre-action the reference above still points at the call toggle, so this test
            // is what keeps it from being clicked. Only a click that was taken is recorded.
            if (pre != PreAction::None && toggle && core::click(toggle->node()))
                inputs.push_back(pre == PreAction::CheckFold ? "check-fold-toggle" : "check-call-toggle");
        }
        return;
    }
    if (!turn_seen) {
        turn_seen = true;
        plan_turn(*screen);
    }
    // Nothing is left to press, or the pause since the last input is not over. An empty list is
    // also how a turn is left to the clock or to a pre-action.
    if (turn_input == turn.size() || now < next_input_at)
        return;
    if (!turn[turn_input](*screen)) {
        // A control the panel did not offer: the middle button, or the clock.
        inputs.push_back("fallback");
        // The rest of the plan depended on the refused control, so it is replaced as a whole. The
        // pause is not renewed, and the replacement is tried on the next frame.
        turn.clear();
        turn_input = 0;
        turn.push_back(press_check_or_call);
        return;
    }
    ++turn_input;
    next_input_at = now + turn_input_pause_seconds;
}

// After the last leave, waits in the lobby for a fresh balance and compares it with the reckoning.
// The two must match exactly: a difference of one chip fails the run, with both sums in the
// record.
void Autoplay::State::money_check_frame() {
    if (!net::is_lobby_scene(active_scene()))
        return;
    if (!money_check_asked && now - stage_since > money_check_wait_seconds) {
        runtime.session().SocketEmit(event::Money_Check);
        money_check_asked = true;
    }
    if (!money_check_answered) {
        if (now - stage_since > money_check_limit_seconds)
            fail("no \"Money Check\" answer after leaving");
        return;
    }
    Json line = {{"money_check", *account_money},
                 {"reckoning", *reckoning},
                 {"hands", hands_dealt},
                 {"joins", joins},
                 {"endings", endings},
                 {"seconds", now}};
    if (*account_money != *reckoning) {
        fail("\"Money Check\" gives " + std::to_string(*account_money) + ", the reckoning " +
                 std::to_string(*reckoning),
             std::move(line));
        return;
    }
    line["ok"] = true;
    write(std::move(line));
    say("played " + std::to_string(hands_dealt) + " hands; the money checks");
    exit_code = 0;
}

Autoplay::Autoplay(ClientRuntime& runtime, AutoplayOptions options, std::ostream& report)
    : m(std::make_unique<State>(runtime, std::move(options), report)) {
    say("autoplay seed " + std::to_string(m->options.seed));
    runtime.loop().time().set_time_scale(m->options.time_scale);
}

Autoplay::~Autoplay() = default;

// Takes the packets of both directions. The money answer is handled in every stage, the ledger is
// fed only at the table, and a finished hand is closed before the packet that follows it is passed
// on, since that packet may belong to the next hand.
void Autoplay::on_packet(PacketSide side, const std::string& name, const Json& payload) {
    State& s = *m;
    if (side == PacketSide::Server && name == event::Money_Check && payload.contains("Money")) {
        s.account_money = json_long(payload, "Money");
        s.money_check_answered = true;
    }
    if (s.stage != Stage::AtTable)
        return;
    if (side == PacketSide::Client) {
        // The client's end of the hand is over once it asks for the next.
        if (s.ledger.ended() && (name == event::RoomTableClear || name == event::Ready ||
                                 name == event::Room_Exit || name == event::RebuyCheck))
            s.finish_hand(name == event::Room_Exit);
        s.ledger.on_client(name, payload, s.now);
        return;
    }
    // A new blind from the server means the next hand is starting, so a hand still open after its
    // end is closed first.
    if (name == event::Set_Blind && s.ledger.ended())
        s.finish_hand();
    // Comparing the state before and after the packet finds the one packet that ends the hand, so
    // on_hand_end runs once for it.
    const bool was_running = s.ledger.in_hand();
    s.ledger.on_server(name, payload, s.now);
    if (was_running && s.ledger.ended())
        s.on_hand_end();
    if (name == event::Betting && json_int(payload, "Index") != s.runtime.data().Room_Index)
        s.pre_action_due = true;
}

std::optional<int> Autoplay::frame(double now) {
    State& s = *m;
    s.now = now;
    // Once set, the code is returned on every later call and no stage runs again. This also picks
    // up a fault raised in on_packet between frames.
    if (s.exit_code)
        return s.exit_code;
    switch (s.stage) {
    case Stage::Lobby:
        s.lobby_frame();
        break;
    case Stage::Joining:
        s.join_frame();
        break;
    case Stage::AtTable:
        s.table_frame();
        break;
    case Stage::MoneyCheck:
        s.money_check_frame();
        break;
    }
    return s.exit_code;
}

} // namespace holdem::app
