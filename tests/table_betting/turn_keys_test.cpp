/*
 * Plays turns in simulated frames and checks the keys and wheel, the guard on a button whose
 * meaning has just changed, and the alert for a window that is not in front. TurnTable adds an
 * action panel to the bet panel fixture, then creates TurnKeys and TurnAlert on the same loop and
 * fake device. Presses that get through reach the host's `clicks` as 0 for fold, 1 for check or
 * call and 2 for bet or raise. Sounds and attention requests are read from the fakes. Nothing that
 * works by frames reacts until the loop ticks.
 */
#include "client/core/testing/fake_device.h"
#include "client/table/betting/action_panel.h"
#include "client/table/betting/turn_alert.h"
#include "client/table/betting/turn_keys.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace holdem::table {
namespace {

using core::Key;

constexpr double frame = 1.0 / 60;

// A table with the action panel over its bet panel, the desktop's keys and the turn alert, driven
// frame by frame. The turn starts as the controller starts it: the buttons become usable and the
// table's own turn sound plays.
class TurnTable : public testing::PanelTable {
public:
    TurnTable() {
        core::Node& root = table.add_child("actionPanel");
        for (int k = 0; k < 3; ++k) {
            core::Node& button = root.add_child("actionButton_" + std::to_string(k));
            button.set_size({190, 84});
            // Unusable until start_turn, as outside a turn.
            button.add<core::Button>().set_interactable(false);
            button.add_child("actionImg_" + std::to_string(k)).add<core::Image>();
            button.add_child("actionText_" + std::to_string(k)).add<core::Label>();
        }
        core::Node& call_money = root.find_by_name("actionButton_1")->add_child("callMoney");
        call_money.add<core::Label>();
        call_money.set_active(false);
        actions = &root.add<ActionPanel>();
        actions->Bind(*host, {});
        // The labels get their words before TurnKeys exists, so it does not start out from blank
        // ones.
        words("FOLD", "CHECK", "BET");
        data.Room_Blind = 10'000;
        // Both helpers are optionals filled in here because they need the reference to the action
        // panel. The bet panel is handed over as a callback that captures this fixture, so the
        // fixture must stay where it is.
        keys.emplace(loop, device, data, core::ref_of(*actions), [this] { return panel; });
        alert.emplace(loop, device, core::ref_of(*actions), core::ref_of(*sounds));
    }

    void words(const char* fold, const char* check, const char* bet) {
        actions->actionText[0]->set_text(fold);
        actions->actionText[1]->set_text(check);
        actions->actionText[2]->set_text(bet);
    }
    // As the controller's CallMoney: the amount under CALL, or none.
    void call_amount(std::optional<std::int64_t> amount) {
        actions->callMoney->set_text(amount ? std::to_string(*amount) : "");
        actions->callMoney->node().set_active(amount.has_value());
    }
    void start_turn() {
        // No frame runs here; a test has to tick afterwards for the frame-driven parts to notice
        // the turn.
        actions->SetInteractable(true);
        sounds->PlayMainSFX(core::MainPlaying_SFX_List::Myturn);
    }
    void end_turn() { actions->SetInteractable(false); }

    void run(double seconds) {
        // Steps of 1/60 do not add up exactly, and the small margin keeps the remainder from
        // costing an extra tick. Zero or negative seconds run no frame at all, which the misclick
        // test uses for a wait of 0.
        for (double left = seconds; left > 1e-9; left -= frame)
            loop.tick(frame);
    }
    // The key is down for one frame.
    void key(Key pressed) {
        // Cleared again after the tick, so the following frame sees the key released and one call
        // is one press.
        device.keys_down = {pressed};
        loop.tick(frame);
        device.keys_down.clear();
    }
    void wheel(double notches) {
        loop.input().turn_wheel({100, 100}, notches);
        loop.tick(frame);
    }
    // Reading the count also finishes each effect, whatever its clip, so this changes the audio
    // and is meant to be called once, at the end of a test.
    int plays(const std::string& clip) {
        int count = 0;
        for (std::size_t k = 0; k < audio.effect_count(); ++k) {
            auto& effect = audio.fake_effect(k);
            if (effect.clip().name == clip)
                count += effect.plays;
            effect.finish();
        }
        return count;
    }
    // The fixture adds no such nodes itself, so finding one shows that the code under test made
    // it. Null when there is none.
    core::Node* hint(int k) const {
        return actions->actionButton[k]->node().find_by_name("keyHint_" + std::to_string(k));
    }

    // Declared before the keys and the alert, which refer to it, so that it is destroyed after
    // them.
    core::testing::FakeDevice device;
    ActionPanel* actions = nullptr;
    std::optional<TurnKeys> keys;
    std::optional<TurnAlert> alert;
};

TEST(TurnKeys, EachKeyPressesItsButtonOnlyWhileItIsUsable) {
    struct Case {
        const char* name;
        Key key;
        bool usable;
        bool panel_open;
        bool confirm_usable;
        std::vector<int> clicks;
    };
    // R gives 2 both when it opens the panel and when it sends the amount; with the panel open it
    // depends on the confirm button being usable.
    const Case cases[] = {
        {"F folds", Key::F, true, false, true, {0}},
        {"C checks or calls", Key::C, true, false, true, {1}},
        {"R opens the bet panel", Key::R, true, false, true, {2}},
        {"R sends the open panel's amount", Key::R, true, true, true, {2}},
        {"R with a keypad entry below the minimum", Key::R, true, true, false, {}},
        {"F cancels the open panel", Key::F, true, true, true, {0}},
        {"F before the turn", Key::F, false, false, true, {}},
        {"C before the turn", Key::C, false, false, true, {}},
        {"R before the turn", Key::R, false, false, true, {}},
        {"another key", Key::Space, true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnTable t;
        if (c.usable)
            t.start_turn();
        if (c.panel_open)
            t.open(1'000'000, 20'000);
        // Set after opening, so it stands whatever opening the panel did to the button.
        t.confirm->set_interactable(c.confirm_usable);
        // Lets the guard on freshly changed buttons run out, so that only usability decides
        // whether the key works.
        t.run(1.0);
        t.key(c.key);
        EXPECT_EQ(t.host->clicks, c.clicks);
    }
}

TEST(TurnKeys, ArrowsAndTheWheelMoveTheOpenSliderByTheBlindInThousands) {
    TurnTable t;
    t.data.Room_Blind = 15'000; // a step of 15,000 survives the slider's rounding to 1,000s
    t.data.User_InGameChips = 1'000'000;
    t.host->max = 1'000'000;
    t.start_turn();
    t.open(1'000'000, 20'000);
    t.panel->SetBettingValue(40'000);
    ASSERT_EQ(t.host->chips, 40'000);

    t.key(Key::UpArrow);
    EXPECT_EQ(t.host->chips, 55'000);
    // From 55,000 the first step gives 40,000. A second would give 25,000, but the slider stops at
    // 40,000, the same floor the long wheel turn below ends on.
    t.key(Key::DownArrow);
    t.key(Key::DownArrow);
    EXPECT_EQ(t.host->chips, 40'000) << "the lower bound, not below it";
    // Two notches are two steps: 40,000 + 2 x 15,000.
    t.wheel(2);
    EXPECT_EQ(t.host->chips, 70'000);
    t.wheel(0.5);
    EXPECT_EQ(t.host->chips, 70'000) << "half a notch is not a step yet";
    // Fractions of a notch add up. The two halves make one whole step, from 70,000 to 85,000.
    t.wheel(0.5);
    EXPECT_EQ(t.host->chips, 85'000);
    // 200 steps down would be 3,000,000 chips, so this checks the floor for one large movement.
    t.wheel(-200);
    EXPECT_EQ(t.host->chips, 40'000);
    // The label groups digits by ten thousand: 40,000 is 4 of the unit 만 followed by the remaining
    // four digits.
    EXPECT_EQ(t.slider_label->plain_text(), "4만 0000");

    // In keypad mode and with the panel closed, arrows and wheel move nothing.
    t.panel->OnOpenSliderOrKeypadPanelButton(BetInput::Keypad);
    // Read after the switch, since changing the mode may itself write an amount.
    const std::int64_t keypad_chips = t.host->chips;
    t.key(Key::UpArrow);
    t.wheel(3);
    EXPECT_EQ(t.host->chips, keypad_chips);
    t.panel->OnOpenSliderOrKeypadPanelButton(BetInput::Slider);
    t.panel->Close();
    // A marker set after Close, so whatever closing wrote is gone and any movement of the slider
    // would replace it.
    t.host->chips = -1;
    t.key(Key::UpArrow);
    t.wheel(3);
    EXPECT_EQ(t.host->chips, -1);
    EXPECT_EQ(t.host->clicks, std::vector<int>{});
}

TEST(TurnKeys, AStepToTheTopAtTheCapShowsTheNotice) {
    TurnTable t;
    t.data.Room_Blind = 1'000'000;
    t.data.User_InGameChips = 80'000'000;
    t.start_turn();
    t.open(bet_cap, 1'000'000);
    // The step is 1,000,000 but only 500,000 is left, so the key has to land on the cap and not
    // beyond it.
    t.panel->SetBettingValue(bet_cap - 500'000);
    // Opening the panel and setting the value may already have raised notices, so only the
    // difference counts.
    const int notices = t.host->notices;
    t.key(Key::UpArrow);
    EXPECT_EQ(t.host->chips, bet_cap);
    EXPECT_EQ(t.host->notices, notices + 1);
}

TEST(TurnKeys, HintsFollowTheSetting) {
    TurnTable t;
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(t.hint(k), nullptr);
        EXPECT_TRUE(t.hint(k)->active_self()) << "shown with no settings stored";
        // Indexing the literal gives F, C and R for buttons 0, 1 and 2. No frame has run yet, so
        // the hints exist as soon as the fixture is built.
        EXPECT_EQ(t.hint(k)->get<core::Label>()->text(), std::string(1, "FCR"[k]));
    }
    t.data.clientSaveData = core::ClientSaveData::first_run(core::language_english);
    t.data.clientSaveData->showKeyHints = false;
    // One frame must be enough for a changed setting to show.
    t.run(frame);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(t.hint(k)->active_self());
    t.data.clientSaveData->showKeyHints = true;
    t.run(frame);
    EXPECT_TRUE(t.hint(1)->active_self());
    // A press on the hint is the button's: the hint is a label without a control of its own.
    EXPECT_EQ(t.hint(0)->get<core::Button>(), nullptr);
}

// What happened to the middle button's meaning before the press.
enum class Change { None, CheckBecameCall, AmountToCallChanged, BetBecameRaise };

TEST(MisclickGuard, AButtonThatJustChangedIgnoresClicksAndKeys) {
    struct Case {
        const char* name;
        Change change;
        double wait;
        bool by_key;
        std::vector<int> clicks;
    };
    // The waits of 0.3 s and 0.5 s lie on either side of the guard's length. A change to the
    // right-hand button must not hold back the middle one, even 0.1 s later.
    const Case cases[] = {
        {"check became call, click 0.3 s after", Change::CheckBecameCall, 0.3, false, {}},
        {"check became call, click 0.5 s after", Change::CheckBecameCall, 0.5, false, {1}},
        {"check became call, key 0.3 s after", Change::CheckBecameCall, 0.3, true, {}},
        {"check became call, key 0.5 s after", Change::CheckBecameCall, 0.5, true, {1}},
        {"amount to call changed, click 0.3 s after", Change::AmountToCallChanged, 0.3, false, {}},
        {"amount to call changed, click 0.5 s after", Change::AmountToCallChanged, 0.5, false, {1}},
        {"bet became raise: the middle button is unchanged", Change::BetBecameRaise, 0.1, false, {1}},
        {"nothing changed, click at once", Change::None, 0.0, false, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnTable t;
        t.words("FOLD", "CALL", "RAISE");
        t.call_amount(20'000);
        t.start_turn();
        // Gives the starting words and amount time to settle, so only the change made below can
        // hold a press back.
        t.run(1.0);
        switch (c.change) {
        case Change::None:
            break;
        case Change::CheckBecameCall:
            t.words("FOLD", "CHECK", "BET");
            t.call_amount(std::nullopt);
            // CHECK stands for a full second first, so that the switch back to CALL is the recent
            // change.
            t.run(1.0);
            t.words("FOLD", "CALL", "RAISE");
            t.call_amount(20'000);
            break;
        case Change::AmountToCallChanged:
            t.call_amount(60'000);
            break;
        case Change::BetBecameRaise:
            // Only button 2 gets a new word here; button 1 keeps both its word and its amount.
            t.actions->actionText[2]->set_text("BET");
            break;
        }
        t.loop.tick(frame); // the frame that brought the change
        // The frame above is part of the wait: 0.3 s is that tick and 17 more. For a wait of 0 the
        // argument is negative and no further frame runs.
        t.run(c.wait - frame);
        // A key is read during a tick, so it arrives one frame later than the click would.
        if (c.by_key)
            t.key(Key::C);
        else
            t.actions->actionButton[1]->click();
        EXPECT_EQ(t.host->clicks, c.clicks);
    }
}

TEST(MisclickGuard, ARaiseJustBeforeTheTurnGuardsItsStartAndAClickSeesAChangeNotYetLookedAt) {
    TurnTable t;
    t.run(1.0);
    // An opponent's bet turns CHECK into CALL while the buttons are still unusable...
    t.words("FOLD", "CALL", "RAISE");
    t.run(frame);
    // ...and the turn arrives a moment later, under a click meant for the check.
    t.run(0.1);
    // No frame runs between this change and the click below, so it can only be noticed by looking
    // at the button when it is clicked.
    t.call_amount(20'000);
    t.start_turn();
    t.actions->actionButton[1]->click();
    EXPECT_EQ(t.host->clicks, std::vector<int>{}) << "changed between frames, seen at the click";
    // The amount is now 0.3 s old, still too recent, although the word changed more than 0.4 s
    // ago.
    t.run(0.3);
    t.actions->actionButton[1]->click();
    EXPECT_EQ(t.host->clicks, std::vector<int>{});
    // Brings the age of the last change to 0.45 s, which is enough.
    t.run(0.15);
    t.actions->actionButton[1]->click();
    EXPECT_EQ(t.host->clicks, std::vector<int>{1});
    // The other buttons kept their words: fold was never held back.
    t.actions->actionButton[0]->click();
    EXPECT_EQ(t.host->clicks, (std::vector<int>{1, 0}));
}

TEST(TurnAlert, AWindowNotInFrontIsCalledOncePerTurn) {
    struct Case {
        const char* name;
        bool in_front_at_start;
        bool leaves_mid_turn;
        int attention;
        int turn_sounds; // the table's own at the start included
    };
    // A window already elsewhere at the start gets one attention request and just the table's own
    // sound. Leaving mid-turn adds a second sound, because the first was played while the window
    // was in front. A turn that has already called does not call again.
    const Case cases[] = {
        {"in front all turn", true, false, 0, 1},
        {"elsewhere at the start", false, false, 1, 1},
        {"leaves the front mid-turn", true, true, 1, 2},
        {"elsewhere at the start and after", false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnTable t;
        t.run(0.5);
        t.device.in_front = c.in_front_at_start;
        t.start_turn();
        // Two seconds are about 120 frames, so a request repeated frame by frame would show in the
        // count.
        t.run(2.0);
        if (c.leaves_mid_turn) {
            t.device.in_front = false;
            t.run(2.0);
        }
        EXPECT_EQ(t.device.attention_requests, c.attention);
        EXPECT_EQ(t.plays("Myturn"), c.turn_sounds);
    }
}

TEST(TurnAlert, EachTurnMayCallAgainAndNoneOutsideATurn) {
    TurnTable t;
    t.device.in_front = false;
    t.run(1.0);
    EXPECT_EQ(t.device.attention_requests, 0) << "no turn yet";
    for (int turn = 1; turn <= 2; ++turn) {
        t.start_turn();
        t.run(1.0);
        // The frames after the end of the turn let the alert see that it is over, so that the next
        // one may call again.
        t.end_turn();
        t.run(1.0);
        EXPECT_EQ(t.device.attention_requests, turn);
    }
    // Both sounds are the table's own from start_turn; the alert added none.
    EXPECT_EQ(t.plays("Myturn"), 2);
}

} // namespace
} // namespace holdem::table
