// Between two hands: the loss-limit report, the table-clear handshake, the bust-out and "Ready".
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

// Serves both as the key for canned answers and as the URL ending by which recorded requests are
// recognised, so the two cannot drift apart.
constexpr const char* limit_endpoint = "Limit/Player_Limit.php";

struct BetweenHandsFixture : TableFixture {
    // Leaves the table as it stands when a hand has ended: one opponent seated, and the messages
    // and hook calls of the opening wiped so that a test sees just what the between-hands sequence
    // does. The chips are set last, because the reported loss is the opening's 100,000 less this
    // value; the default 95,000 makes a loss of 5,000.
    HoldemMainScript& after_a_hand(std::int64_t chips_now = 95000) {
        HoldemMainScript& t = open(6, 0);
        deliver("PlayerList", entry(1, "Lee", 50000, 2));
        deliver("PlayerList", list_end());
        settle();
        clear_sent();
        hook_calls.clear();
        // The hand began with 100,000 (the opening's lossLimit).
        data.User_InGameChips = chips_now;
        return t;
    }
    // Without this call the report stays waiting, which the timeout and restart tests rely on. The
    // defaults allow play: a retCode of 1 with a Limit_Time of 0 lets the sequence go on to the
    // table clear.
    void answer_limit(int ret_code, int limit_time = 0) {
        server.answers[limit_endpoint] =
            Json{{"player_limit", {{"retCode", ret_code}, {"Limit_Time", limit_time}}}}.dump();
    }
    // Plays the server's side of the handshake; "Ready" or "RebuyCheck" follows only after it. The
    // bust-out tests hold 1,500 chips, less than the blind of 2,000 given here.
    void table_clear() {
        deliver("RoomTableClear", Json{{"Result", true}, {"BuyIn", 100000}, {"Blind", 2000}});
    }
    // Reads the first matching request that carries the field, so a second report's value would
    // not be seen. A missing field gives "(none)", which fails a comparison with a readable value.
    std::string limit_form_member(const std::string& name) const {
        for (const auto& request : server.requests)
            if (request.url.ends_with(limit_endpoint) && request.form)
                for (const auto& field : *request.form)
                    if (field.name == name)
                        return field.value;
        return "(none)";
    }
};

TEST_F(BetweenHandsFixture, ACashTableReportsTheLossThenClearsTheTableAndIsReady) {
    HoldemMainScript& t = after_a_hand(95000);
    answer_limit(1);
    t.AllReadyFunction();
    settle();
    EXPECT_EQ(server.count(limit_endpoint), 1);
    EXPECT_EQ(limit_form_member("ID"), "7");
    EXPECT_EQ(limit_form_member("Money"), "5000");
    // The baseline moves to the current stack once the loss is reported, so the same 5,000 is not
    // counted again after the next hand.
    EXPECT_EQ(t.lossLimit, 95000);
    // "Ready" must not go out yet: it waits for the server's answer to the table clear.
    EXPECT_EQ(sent(), (std::vector<std::string>{"RoomTableClear"}));
    table_clear();
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"RoomTableClear", "Ready"}));
    EXPECT_FALSE(node("sitOutButton").get<core::Button>()->interactable());
    EXPECT_FALSE(node("watchingModeButton").get<core::Button>()->interactable());
}

// The amount is always the old baseline less the present chips, with no clamp at zero: 100,000 -
// 130,000 = -30,000.
TEST_F(BetweenHandsFixture, AWinIsReportedAsANegativeLoss) {
    HoldemMainScript& t = after_a_hand(130000);
    answer_limit(1);
    t.AllReadyFunction();
    settle();
    EXPECT_EQ(limit_form_member("Money"), "-30000");
}

// No answer is prepared, so the report hangs. The two runs add up to 10.1 seconds and bracket the
// limit: nothing is sent at 9.9, and the table clear goes out just after 10.
TEST_F(BetweenHandsFixture, AReportThatNeverAnswersIsGivenUpAfterTenSeconds) {
    HoldemMainScript& t = after_a_hand();
    t.AllReadyFunction();
    run_for(9.9);
    EXPECT_TRUE(sent().empty());
    run_for(0.2);
    settle();
    EXPECT_TRUE(logged("PHP CallBack Error"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"RoomTableClear"}));
    // An answer that comes after all calls nothing.
    server.answer_waiting(limit_endpoint,
                          {200, Json{{"player_limit", {{"retCode", 1}, {"Limit_Time", 1}}}}.dump(), ""});
    // The late answer carries a Limit_Time of 1, which in time would have called GoLobby; an empty
    // hook list therefore shows that it was not acted on.
    EXPECT_TRUE(hook_calls.empty());
}

// The between-hands sequence started again while its report waits: the first report's answer,
// arriving later, touches nothing of the stopped sequence, and play goes on once.
TEST_F(BetweenHandsFixture, AReportStartedAgainLeavesTheFirstAnswerUnread) {
    HoldemMainScript& t = after_a_hand();
    t.AllReadyFunction();
    settle();
    t.AllReadyFunction();
    settle();
    EXPECT_EQ(server.count(limit_endpoint), 2);
    const core::HttpResponse allowed{200, Json{{"player_limit", {{"retCode", 1}, {"Limit_Time", 0}}}}.dump(),
                                     ""};
    server.answer_waiting(limit_endpoint, allowed);
    server.answer_waiting(limit_endpoint, allowed);
    settle();
    // Both waiting requests were answered with permission to play, so a second "RoomTableClear"
    // here would mean that the stopped sequence had gone on as well.
    EXPECT_EQ(sent(), (std::vector<std::string>{"RoomTableClear"}));
}

TEST_F(BetweenHandsFixture, AFailedReportIsLoggedAndPlayGoesOn) {
    HoldemMainScript& t = after_a_hand();
    // A reply sets the whole response, status included, where an entry in the answers gives only a
    // body; that is how the 500 gets in.
    server.replies[limit_endpoint] = core::HttpResponse{500, "oops", ""};
    t.AllReadyFunction();
    settle();
    EXPECT_TRUE(logged("PHP CallBack Error"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"RoomTableClear"}));
}

TEST_F(BetweenHandsFixture, TheReportsAnswerDecidesWhetherPlayGoesOn) {
    struct Case {
        const char* name;
        int ret_code;
        int limit_time;
        bool server_open;
        bool to_lobby;
        bool to_login;
    };
    // Limit_Time counts only with a retCode of 1, so the refused report plays on although its
    // Limit_Time is 1. The last two rows have the same answer and differ only in the server's
    // state: a closed server leads to the login scene and takes precedence over the lobby.
    const Case cases[] = {
        {"refused", 0, 1, true, false, false},
        {"under the limit", 1, 0, true, false, false},
        {"limit reached", 1, 1, true, true, false},
        {"server closed", 1, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what an earlier case left in the scene loads, the
        // message box and the server state is cleared before the table is opened again.
        switcher.loads.clear();
        data.MessageBox = core::Message_BoxType::None;
        data.Server_Sate = true;
        HoldemMainScript& t = after_a_hand();
        answer_limit(c.ret_code, c.limit_time);
        data.Server_Sate = c.server_open;
        t.AllReadyFunction();
        settle();
        // Comparing two truth values checks both directions: the hook must be called when expected
        // and must be absent otherwise.
        EXPECT_EQ(hooks_called() == std::vector<std::string>{"GoLobby"}, c.to_lobby);
        EXPECT_EQ(data.MessageBox == core::Message_BoxType::Limit, c.to_lobby);
        EXPECT_EQ(!switcher.loads.empty() && switcher.loads.back() == core::Scene_Index::V_LogIn, c.to_login);
        EXPECT_EQ(count_sent("RoomTableClear"), c.to_lobby || c.to_login ? 0 : 1);
        server.answers.clear();
    }
}

// A tournament sends no loss report, so the table clear goes out at once. Counted from there, the
// checks fall at about 9.5, 10.5 and 20.5 seconds with 1, 2 and 3 requests; after the answer
// another 30 seconds add none.
TEST_F(BetweenHandsFixture, AnUnansweredTableClearIsAskedAgainEveryTenSeconds) {
    data.Room_Type = "Tournament";
    HoldemMainScript& t = after_a_hand();
    // Set again after the opening, so that the sequence runs as a tournament whatever the opening
    // did to the room type.
    data.Room_Type = "Tournament";
    t.AllReadyFunction();
    settle();
    EXPECT_EQ(count_sent("RoomTableClear"), 1);
    run_for(9.5);
    EXPECT_EQ(count_sent("RoomTableClear"), 1);
    run_for(1);
    EXPECT_EQ(count_sent("RoomTableClear"), 2);
    run_for(10);
    EXPECT_EQ(count_sent("RoomTableClear"), 3);
    table_clear();
    run_for(30);
    EXPECT_EQ(count_sent("RoomTableClear"), 3);
    EXPECT_EQ(count_sent("Ready"), 1);
}

// The report is answered with permission to play, so only the pending move or leave can hold back
// the table clear.
TEST_F(BetweenHandsFixture, PendingMovesAndLeavesGoBeforeTheTableClear) {
    struct Case {
        const char* name;
        bool room_change;
        bool exit_reservation;
        std::vector<std::string> hooks;
    };
    // The hooks are compared in order: the panel is reset before the room is changed.
    const Case cases[] = {
        {"room change", true, false, {"ResetPanel", "Move_Room"}},
        {"exit reservation", false, true, {"GoLobby"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldemMainScript& t = after_a_hand();
        answer_limit(1);
        data.Room_Change = c.room_change;
        t.ExitReservation = c.exit_reservation;
        t.AllReadyFunction();
        settle();
        EXPECT_EQ(hooks_called(), c.hooks);
        EXPECT_TRUE(sent().empty());
        data.Room_Change = false;
    }
}

// The loss report still comes first and the table is still cleared; only the last step changes,
// with "RebuyCheck" in place of "Ready".
TEST_F(BetweenHandsFixture, ABustOutOnACashTableAsksForARebuyInsteadOfReady) {
    HoldemMainScript& t = after_a_hand(1500);
    answer_limit(1);
    t.AllReadyFunction();
    settle();
    table_clear();
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"RoomTableClear", "RebuyCheck"}));
    EXPECT_EQ(data.MessageBox, core::Message_BoxType::BustOut);
    EXPECT_TRUE(t.All_InLose);
    EXPECT_FALSE(data.GorB);
}

// The same 1,500 chips as on the cash table, but GorB is set and no rebuy box opens. The zero
// count confirms that a tournament skips the loss report.
TEST_F(BetweenHandsFixture, ABustOutOnATournamentTableMarksTheEnd) {
    data.Room_Type = "Tournament";
    HoldemMainScript& t = after_a_hand(1500);
    data.Room_Type = "Tournament";
    t.AllReadyFunction();
    settle();
    table_clear();
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"RoomTableClear", "RebuyCheck"}));
    EXPECT_TRUE(data.GorB);
    EXPECT_EQ(data.MessageBox, core::Message_BoxType::None);
    EXPECT_EQ(server.count(limit_endpoint), 0);
}

TEST_F(BetweenHandsFixture, ALonePlayerSendsTheButtonToItsRestingPlace) {
    HoldemMainScript& t = after_a_hand();
    answer_limit(1);
    // Set after the opening, which seated an opponent, so the sequence sees a member count of one.
    data.Room_CurMember = 1;
    t.AllReadyFunction();
    settle();
    table_clear();
    run_for(1);
    EXPECT_EQ(node("dealerChip").position(), node("dealerChipPoints_7").position());
}

// Participation, a big blind request and a break each change which buttons stay usable, but only
// the break withholds "Ready".
TEST_F(BetweenHandsFixture, TheButtonsAndTheReadyByParticipation) {
    struct Case {
        const char* name;
        core::UserParticipation_Type participation;
        bool big_blind_request;
        bool on_break;
        bool watching_usable;
        bool sit_out_usable;
        int ready;
    };
    const Case cases[] = {
        {"taking part", core::UserParticipation_Type::Participation, false, false, false, false, 1},
        {"sitting out", core::UserParticipation_Type::SitOut, false, false, true, false, 1},
        {"asked for the big blind", core::UserParticipation_Type::Participation, true, false, true, true, 1},
        {"on a break", core::UserParticipation_Type::Participation, false, true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldemMainScript& t = after_a_hand();
        answer_limit(1);
        data.ParticipationType = c.participation;
        data.User_BigBlindRequest = c.big_blind_request;
        data.TournamentBreak = c.on_break;
        // Both buttons start usable, so a false afterwards shows that the sequence switched the
        // button off.
        node("sitOutButton").get<core::Button>()->set_interactable(true);
        node("watchingModeButton").get<core::Button>()->set_interactable(true);
        t.AllReadyFunction();
        settle();
        table_clear();
        settle();
        EXPECT_EQ(node("watchingModeButton").get<core::Button>()->interactable(), c.watching_usable);
        EXPECT_EQ(node("sitOutButton").get<core::Button>()->interactable(), c.sit_out_usable);
        EXPECT_EQ(count_sent("Ready"), c.ready);
        data.TournamentBreak = false;
        data.User_BigBlindRequest = false;
    }
}

// BreakTrigger arms the request and the end of TournamentBreak fires it. The trigger is cleared on
// firing, so "Ready" is sent once and not on every later frame.
TEST_F(BetweenHandsFixture, TheEndOfABreakAsksForTheNextHand) {
    open();
    settle();
    clear_sent();
    data.BreakTrigger = true;
    data.TournamentBreak = true;
    settle();
    EXPECT_EQ(count_sent("Ready"), 0);
    data.TournamentBreak = false;
    settle();
    EXPECT_EQ(count_sent("Ready"), 1);
    EXPECT_FALSE(data.BreakTrigger);
}

// The amounts differ from those table_clear() uses, so a value left over from elsewhere would not
// pass.
TEST_F(BetweenHandsFixture, TheTableClearAnswerTakesTheRoomsBuyInAndBlind) {
    HoldemMainScript& t = open();
    deliver("RoomTableClear", Json{{"Result", true}, {"BuyIn", 400000}, {"Blind", 8000}});
    EXPECT_TRUE(t.IsRoomTableClear);
    EXPECT_EQ(data.Room_BuyIn, 400000);
    EXPECT_EQ(data.Room_Blind, 8000);
}

} // namespace
} // namespace holdem::table::testing
