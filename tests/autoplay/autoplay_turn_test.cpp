// The autoplay's moves played on a shipped table scene: the hand start as holdem-server played it,
// then the local turn facing the big blind, each move's inputs a pause apart, frame by frame, as
// the action panel's misclick guard lets them act.
#include "client/app/runtime/autoplay_turn.h"
#include "client/table/betting/betting_panel.h"
#include "client/table/controller/built_hooks.h"
#include "tests/support/scripted/recording.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::app {
namespace {

using table::testing::TableFixture;

// Seat 0 (local, the button), 3, 4 (big blind) and 5 with 500,000 at 5,000/10,000.
struct AutoplayTurn : TableFixture {
    // Leaves the table at the local seat's turn, facing a bet of 10,000, with nothing of the hand
    // start left for bets() to find. A move uses the turn up, so the tests call this again for
    // each case, which loads the scene anew.
    table::HoldemMainScript& local_turn() {
        data.User_Name = "DemoOne";
        data.User_Account_ID = "1";
        data.User_Character = 1;
        data.User_InGameChips = 500000;
        data.Room_BuyIn = 500000;
        data.Room_Blind = 10000;
        data.Room_MaxMember = 6;
        data.Room_Type = "6";
        data.Room_Index = 0;
        data.Room_ID = "Beginner6.3";
        core::Scene* scene = scenes.load_scene("V_Player_Match_6");
        EXPECT_NE(scene, nullptr);
        table = &open_table_screen(*scene, services(table::built_table_hooks()));
        std::string error;
        // The values above describe the same table as the recording: six seats, a big blind of
        // 10,000 and a local stack of 500,000.
        const auto recording = test_support::load_recording(
            HOLDEM_SOURCE_DIR "/tests/table_screen/recordings/hand_start_6.json", error);
        EXPECT_TRUE(recording) << error;
        server.play(*recording);
        // Bounded, so a recording that stalls fails below with what the server still waits for
        // instead of hanging the test.
        for (int i = 0; i < 600 && !server.finished(); ++i)
            frames();
        EXPECT_TRUE(server.finished()) << server.waiting_for();
        // The hand start runs out before the clearing, so that bets() later reads only what the
        // move under test sent.
        run_for(2);
        clear_sent();
        // Seat 5 calls the big blind; the local seat is next.
        deliver("Betting", Json{{"playerbet", "CALL"},
                                {"PlayerIndex", 5},
                                {"user_betchip", 10000},
                                {"TopMoney", 10000},
                                {"PlayerChip", 490000},
                                {"TableChip", 25000},
                                {"Index", 0}});
        // The packet's amounts fit together: 500,000 less the call of 10,000 leaves seat 5 with
        // 490,000, and the blinds of 5,000 and 10,000 plus that call put 25,000 on the table.
        frames();
        return *table;
    }

    // Plays the inputs the autoplay's pause apart, from the turn's start; the bet panel's bounds
    // while it was open.
    table::BetBounds play(const std::vector<TurnInput>& inputs) {
        table::BetBounds bounds;
        for (const TurnInput& input : inputs) {
            // The pause comes before each input, the first included, since the panel's misclick
            // guard counts from the turn's start as well.
            run_for(turn_input_pause_seconds);
            // Read before the input acts, because the input may be the one that sends the bet and
            // closes the panel. The last reading while open is kept; a move that never opens the
            // panel returns a default BetBounds.
            if (const auto* panel = table->bet_panel(); panel && panel->IsOpen())
                bounds = panel->Bounds();
            EXPECT_TRUE(input(*table));
        }
        // Lets what the last input set going finish before the caller reads bets().
        settle();
        return bounds;
    }

    // Picks the "Betting" events out of all that the client emitted, in order, as pairs of word
    // and amount. The amount travels as a string, hence the conversion; a payload without either
    // key throws and so fails the test.
    std::vector<std::pair<std::string, std::int64_t>> bets() const {
        std::vector<std::pair<std::string, std::int64_t>> found;
        for (const auto& e : server.emitted)
            if (e.event == "Betting")
                found.emplace_back(e.payload.at("BettingType").get<std::string>(),
                                   std::stoll(e.payload.at("BettingMoney").get<std::string>()));
        return found;
    }
};

TEST_F(AutoplayTurn, FoldAndCallAreTheirButtons) {
    struct Case {
        TurnMove move;
        std::pair<std::string, std::int64_t> sent;
    };
    // The local seat is the button and has nothing in yet, so its call sends the full 10,000; a
    // fold sends 0.
    for (const Case& c : {Case{TurnMove::Fold, {"FOLD", 0}}, Case{TurnMove::CheckOrCall, {"CALL", 10000}}}) {
        SCOPED_TRACE(move_name(c.move));
        local_turn();
        play(turn_inputs({c.move, 0, 1}, false));
        EXPECT_EQ(bets(), (std::vector{c.sent}));
    }
}

TEST_F(AutoplayTurn, EveryBetInputSendsAnAmountWithinThePanelsBounds) {
    struct Case {
        TurnChoice choice;
        bool ok_on_bet_panel;
    };
    // The slider is tried at both ends and between, the keypad at two shares and the quick sets
    // from 1 to 5. Each of these three groups runs with ok_on_bet_panel both false and true.
    const Case cases[] = {
        {{TurnMove::BetBySlider, 0.0, 1}, false}, {{TurnMove::BetBySlider, 0.37, 1}, true},
        {{TurnMove::BetBySlider, 1.0, 1}, false}, {{TurnMove::BetByKeypad, 0.0, 1}, true},
        {{TurnMove::BetByKeypad, 0.5, 1}, false}, {{TurnMove::BetByQuickSet, 0, 1}, false},
        {{TurnMove::BetByQuickSet, 0, 2}, true},  {{TurnMove::BetByQuickSet, 0, 3}, false},
        {{TurnMove::BetByQuickSet, 0, 4}, true},  {{TurnMove::BetByQuickSet, 0, 5}, false},
        {{TurnMove::AllIn, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(move_name(c.choice.move) + " " + std::to_string(c.choice.share) + " " +
                     std::to_string(c.choice.quick_set));
        local_turn();
        const table::BetBounds bounds = play(turn_inputs(c.choice, c.ok_on_bet_panel));
        const auto sent = bets();
        // Asserted, since front() below needs an element; a second bet from the same turn would
        // fail here too.
        ASSERT_EQ(sent.size(), 1u);
        const auto& [word, amount] = sent.front();
        EXPECT_GE(amount, bounds.lower);
        EXPECT_LE(amount, bounds.upper);
        // 500,000 is the local seat's whole stack, so an amount that reaches it must be named
        // "ALLIN" whichever input chose it, and anything less "RAISE".
        EXPECT_EQ(word, amount >= 500000 ? "ALLIN" : "RAISE");
        // A slider left at share 0 must land exactly on the lower bound, just as all-in must hit
        // the upper one; the other inputs need only stay between the two.
        if (c.choice.move == TurnMove::BetBySlider && c.choice.share == 0.0) {
            EXPECT_EQ(amount, bounds.lower);
        }
        if (c.choice.move == TurnMove::AllIn) {
            EXPECT_EQ(amount, bounds.upper);
        }
    }
}

// This move has no inputs to play, so the fold can come only from time passing: after 13.2 seconds
// without an action the client itself has sent "FOLD" with 0.
TEST_F(AutoplayTurn, AClockLeftToRunOutFolds) {
    local_turn();
    EXPECT_TRUE(turn_inputs({TurnMove::LetClockRunOut, 0, 1}, false).empty());
    run_for(13.2);
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{{"FOLD", 0}}));
}

} // namespace
} // namespace holdem::app
