// Every table event reaches its operation or its hook on the open table, and the process-wide
// ones do nothing while no table is open.
#include "client/net/session/notice_banner.h"
#include "client/net/session/session_events.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

// One row of the forwarding table. The hook is kept apart from the event because the two names can
// differ: "RankView" goes to "RankSetting" and "ReReady" to "EndDataReset".
struct Forwarded {
    const char* event;
    Json payload;
    const char* hook;
};

// The events whose operations later parts bring: each goes to its hook with its payload.
std::vector<Forwarded> forwarded_events() {
    // Index 1 has to be a seat of the six-seat table these rows are played on; a seat outside it
    // would stop "ACTION" before its hook.
    const Json seat_one{{"Index", 1}, {"Action", "FOLD"}};
    return {
        {"RankView", Json{{"Rank", "A High Card"}, {"Point", 1}, {"UserRankInfo", {"H14"}}}, "RankSetting"},
        {"Betting", Json{{"playerbet", "CALL"}, {"PlayerIndex", 1}, {"Index", 3}}, "Betting"},
        {"RoundEnd", Json{{"RoundState", "Flop"}}, "RoundEnd"},
        {"GameEnd", Json{{"WinnerIndex", {1}}}, "GameEnd"},
        {"FoldEnd", Json{{"WinnerIndex", 1}}, "FoldEnd"},
        {"ACTION", seat_one, "ACTION"},
        {"EMOTICON", Json{{"Index", 1}, {"EmoticonName", "Smile"}}, "EMOTICON"},
        {"SPEECH", Json{{"Index", 1}, {"Speeching", "Hi"}}, "SPEECH"},
        {"DisConnect", Json{{"Index", 1}}, "DisConnect"},
        {"Move_Room", Json{{"Room_ID", "Free6.9"}, {"Room_Index", 2}, {"User_Chips", 100000}},
         "Room_Clear_And_Move"},
        {"Change_ParticipationType",
         Json{{"Index", 1}, {"ParticipationType", "SitOut"}, {"Name", "Lee"}, {"Money", 5}, {"PrevIndex", 1}},
         "ChangeParticipationType"},
        {"RebuyCheck", Json{{"Money", 500000}, {"Enable", true}}, "RebuyCheck"},
        {"BigBlindRequest", Json{{"Request", false}}, "BigBlindRequest"},
        {"ReadyAgain", Json{{"Request", false}}, "ReadyAgain"},
        {"IsChangeRoom", Json{{"Result", false}, {"RoomKey", ""}, {"BuyInValue", 0}}, "IsChangeRoom"},
        {"IsTournamentEnd", Json{{"IsEnd", false}}, "IsTournamentEnd"},
        {"ReReady", Json::object(), "EndDataReset"},
    };
}

// Clearing the recorded calls before each delivery makes the comparison strict: the event must
// cause exactly one hook call, so a second hook or a repeated call fails as well.
TEST_F(TableFixture, EveryLaterPartsEventGoesToItsHook) {
    open(6, 0);
    for (const Forwarded& f : forwarded_events()) {
        SCOPED_TRACE(f.event);
        hook_calls.clear();
        deliver(f.event, f.payload);
        // This has to be an ASSERT, since hook_calls[0] is read next and would be out of range if
        // no hook had been called.
        ASSERT_EQ(hooks_called(), (std::vector<std::string>{f.hook}));
        if (std::string_view(f.hook) != "EndDataReset") {
            EXPECT_EQ(hook_calls[0].payload, f.payload);
        }
    }
}

// Replaces the table that open() made with one given an empty hook set, then sends the same rows.
TEST_F(TableFixture, AHookNotYetFilledLogsOneLineAndDoesNothing) {
    open(6, 0);
    // A table with no hooks at all, as the client runs today.
    scenes.load_scene("InitScene");
    frames();
    // The scene is loaded by hand here, so the member count is set by hand too and has to agree
    // with the 6 at the end of the scene name.
    data.Room_MaxMember = 6;
    const std::string name = "H_Player_Match_6";
    core::Scene* scene = scenes.load_scene(name);
    // The fixture's pointer is moved to the new controller because the earlier one went with its
    // scene.
    table = &open_table_screen(*scene, services({}));
    for (const Forwarded& f : forwarded_events()) {
        SCOPED_TRACE(f.event);
        log_lines.clear();
        deliver(f.event, f.payload);
        const auto unfilled = std::count_if(log_lines.begin(), log_lines.end(), [](const std::string& line) {
            return line.ends_with(" is not built yet");
        });
        // Other log lines are allowed; only those with the "not built yet" ending count. None
        // would mean the event was dropped silently, two that it was reported twice.
        EXPECT_EQ(unfilled, 1);
    }
}

// On a six-seat table the valid indexes are 0 to 5, so 6 is the first one past the end, 9 is well
// past it and -1 lies below it.
TEST_F(TableFixture, SeatEventsForNoSeatOfTheTableReachNoHook) {
    open(6, 0);
    for (const char* event : {"ACTION", "EMOTICON", "SPEECH", "DisConnect"})
        for (int seat : {6, 9, -1}) {
            // The payload names a winner so that "DisConnect" is refused for its seat and not for
            // lack of one. Calls are not cleared between rounds, so after a stray call every later
            // round fails too; the first failure names the culprit.
            deliver(event, Json{{"Index", seat}, {"WinnerIndex", 0}, {"Action", "FOLD"}});
            EXPECT_TRUE(hook_calls.empty()) << event << " " << seat;
        }
}

TEST_F(TableFixture, TheTablesOwnEventsReachTheirOperations) {
    HoldemMainScript& t = open(6, 0);
    deliver("All Ready");
    EXPECT_TRUE(t.IsAllready);
    deliver("RoomTableClear", Json{{"Result", true}, {"BuyIn", 1}, {"Blind", 2}});
    EXPECT_TRUE(t.IsRoomTableClear);
    deliver("PlayerList", entry(1, "Lee", 1));
    EXPECT_EQ(data.Other_Info.size(), 1u);
    deliver("RoomSetting", Json{{"RoomState", "Turn"}, {"UserState", {{"0", "Playing"}}}});
    EXPECT_EQ(t.round_Type, core::Round_Type::Turn);
    // Each handler tells the debug log it ran.
    std::vector<std::string> debug;
    // Installed only now, after the earlier deliveries, because the check below compares the whole
    // list and expects just these two handlers' lines.
    session.set_debug_line([&debug](std::string_view line) { debug.emplace_back(line); });
    deliver("Set ANTE");
    deliver("GameStart", Json::object());
    EXPECT_EQ(debug, (std::vector<std::string>{"Set ANTE OK", "GameStart OK"}));
    EXPECT_TRUE(logged("플레이어가 ANTE를 지불했습니다."));
}

// Sends events straight to the session with no table open, then checks each trace a handler could
// leave: sent messages, debug lines, room state and a new controller.
TEST_F(TableFixture, WithNoTableOpenTheSessionGroupDoesNothingAndMakesNoTable) {
    scenes.load_scene("InitScene");
    data.Room_MaxMember = 6;
    std::vector<std::string> debug;
    session.set_debug_line([&debug](std::string_view line) { debug.emplace_back(line); });
    // One payload carries the fields of several events, so a missing field is less likely to be
    // the reason that nothing happens.
    const Json any{{"Index", 1},
                   {"IsPlay", true},
                   {"List", {1, 0}},
                   {"RoomState", "Flop"},
                   {"UserState", Json::object()},
                   {"UserMoney", Json::object()},
                   {"PBlind", Json::array()}};
    for (const char* event : {"RoomSetting", "Set ANTE", "Set Blind", "CardSetting", "GameStart", "RankView",
                              "Betting", "RoundEnd", "GameEnd", "FoldEnd", "ACTION", "EMOTICON", "SPEECH",
                              "DisConnect", "Move_Room", "Set Ante"})
        deliver(event, any);
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(debug.empty());
    EXPECT_EQ(open_screens.find<HoldemMainScript>(), nullptr);
    // The payload said "Flop", so a "RoomSetting" that ran would have left a value here.
    EXPECT_EQ(data.Room_State, std::nullopt);
    std::size_t tables = 0;
    // The lookup above finds only registered screens; walking the live nodes also catches a
    // controller created without being registered. Each comparison adds 0 or 1.
    scenes.visit_live_nodes([&tables](core::Node& n) { tables += n.get<HoldemMainScript>() != nullptr; });
    EXPECT_EQ(tables, 0u);
}

TEST_F(TableFixture, MovingRoomResetsTheOpenTable) {
    net::NoticeBanner notices{session.process_sequences()};
    net::SessionEventHooks hooks;
    // The hook is made before open() runs, so it cannot hold a table; it has to look one up in
    // open_screens when the event arrives.
    hooks.reset_table_for_new_room = reset_table_for_new_room(open_screens);
    net::register_session_events(session, notices, std::move(hooks));
    open(6, 0);
    deliver("PlayerList", entry(1, "Lee", 5000));
    // A leftover chip, to show that the reset empties this parent. Its removal is checked only
    // after frames() below, while the seat is checked at once.
    node("throwingChipsParent").add_child("chip");
    deliver("Moving Room", Json{{"Room_ID", "Free6.7"}, {"Room_Index", 3}, {"User_Chips", 80000}});
    EXPECT_TRUE(data.Other_Info.empty());
    EXPECT_EQ(view(0).myIndex, -1);
    EXPECT_FALSE(view(0).information->active_self());
    EXPECT_TRUE(view(0).emtpyInfo->active_self());
    frames();
    EXPECT_EQ(node("throwingChipsParent").child_count(), 0u);
    EXPECT_EQ(data.Room_ID, "Free6.7");
    EXPECT_EQ(local().moneyLabel->text(), "80,000");

    // With no table open the reset reaches nothing.
    scenes.load_scene("InitScene");
    frames();
    // Here the hook finds no screen to reset; the event must pass without creating one.
    deliver("Moving Room", Json{{"Room_ID", "Free6.8"}, {"Room_Index", 1}, {"User_Chips", 1}});
    EXPECT_EQ(open_screens.find<HoldemMainScript>(), nullptr);
}

} // namespace
} // namespace holdem::table::testing
