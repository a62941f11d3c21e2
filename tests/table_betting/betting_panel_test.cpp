/*
 * Tests how the betting panel turns slider, keypad and quick-set input into a bet within its
 * bounds. Most rules are rows of a table: a row changes some Setup values, run() plays its steps,
 * and the outcome is compared with Expect. Each row gets a new PanelTable, so no state carries
 * over from one to the next. The separate tests after it cover timing, closing and reopening, the
 * sound per turn and a panel with views missing.
 */
#include "client/table/betting/keypad_entry.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace holdem::table {
namespace {

using testing::PanelTable;

// A row names only the fields it changes, and designated initialisers must keep the order of
// declaration.
struct Setup {
    // The upper bound while it is below max_bet. The rows use -1 for unset, and max_bet is then
    // the upper bound.
    double MAX = 800'000;
    std::int64_t max_bet = 1'000'000; // min(all the local chips, the cap)
    std::int64_t min_bet = 20'000;
    std::int64_t stack = 1'000'000;
    // Counts together with the stack when a bet is compared with all the local chips: in the 올인
    // row 300,000 + 20,000 makes the 320,000 bet.
    std::int64_t prev_chips = 0;
    std::int64_t pot = 300'000;
    // The unit of quick-set 2 and 3: 40,000 + 3 x 10,000 gives 70,000 for number 2.
    std::int64_t blind = 10'000;
};

enum class Op { Slider, Key, Quick, KeypadMode, SliderMode };

struct Step {
    Op op;
    // The amount for Slider, the key number for Key and the button number for Quick. The two mode
    // changes ignore it.
    double value = 0;
};

// `chips` and `label` can differ: in keypad mode the label shows the entry as typed, while the
// chips are already raised to the lower bound. Typing 12345 gives the label "12,345" but 40,000
// chips, with confirm unusable.
struct Expect {
    BetBounds bounds;
    std::int64_t chips;
    std::string label; // of the input shown
    bool confirm = true;
    int stacks = -1; // -1: not checked
    int notices = 0;
};

struct PanelCase {
    const char* name;
    Setup setup;
    std::vector<Step> steps;
    Expect expect;
};

Step slider(double value) {
    return {Op::Slider, value};
}
Step quick(int which) {
    return {Op::Quick, static_cast<double>(which)};
}
// Switches to the keypad, then presses the keys in order. A digit key has its own number, 10 types
// 0, 11 types 00, 12 types 000, 13 clears and 14 removes the last digit. So {4, 11, 12} enters
// 400000.
std::vector<Step> keypad(std::initializer_list<int> keys) {
    std::vector<Step> steps{{Op::KeypadMode}};
    for (int key : keys)
        steps.push_back({Op::Key, static_cast<double>(key)});
    return steps;
}

void run(PanelTable& t, const Step& step) {
    const int n = static_cast<int>(step.value);
    switch (step.op) {
    case Op::Slider:
        t.panel->SetBettingValue(step.value);
        return;
    case Op::Key:
        t.press("keypadKey_" + std::to_string(n));
        return;
    case Op::Quick:
        // Numbers 1 to 5 and 0 press a real button of the tree. Another number, such as the 7 in
        // one row, goes straight to the handler.
        if (n >= 1 && n <= 5)
            t.press("quickSetButton_" + std::to_string(n));
        else if (n == 0)
            t.press("quickSetButton_Max");
        else
            t.panel->OnQuickSetButtonsClick(n);
        return;
    case Op::KeypadMode:
        t.press("keypadModeButton");
        return;
    case Op::SliderMode:
        t.press("sliderModeButton");
        return;
    }
}

// Default bounds: upper = MAX 800,000, lower = 2 x 20,000.
const PanelCase panel_cases[] = {
    {"between the bounds rounds down to 1,000",
     {},
     {slider(123'456)},
     {{40'000, 800'000}, 123'000, "12만 3000", true, 1}},
    {"at or above upper is upper", {}, {slider(950'000)}, {{40'000, 800'000}, 800'000, "80만 0000", true, 5}},
    {"below lower is lower", {}, {slider(10'000)}, {{40'000, 800'000}, 40'000, "4만 0000", true, 1}},
    {"upper below twice the minimum is the only amount",
     {.MAX = 30'000},
     {slider(12'345)},
     {{30'000, 30'000}, 30'000, "3만 0000", true, 5}},
    {"the last four digits keep their zeros",
     {.MAX = 120'005},
     {slider(130'000)},
     {{40'000, 120'005}, 120'005, "12만 0005"}},
    {"four digits or fewer are grouped", {.min_bet = 2'500}, {slider(0)}, {{5'000, 800'000}, 5'000, "5,000"}},
    {"all the local chips read 올인",
     {.MAX = -1, .max_bet = 320'000, .stack = 300'000, .prev_chips = 20'000},
     {slider(320'000)},
     {{40'000, 320'000}, 320'000, "올인"}},
    {"at the cap with chips behind: the amount and the cap notice",
     {.MAX = -1, .max_bet = 50'000'000, .stack = 60'000'000},
     {slider(50'000'000)},
     {{40'000, 50'000'000}, 50'000'000, "5000만 0000", true, 5, 1}},
    {"no MAX seat: MAX unset limits nothing and no bound is negative",
     {.MAX = -1},
     {slider(0)},
     {{40'000, 1'000'000}, 40'000, "4만 0000"}},
    {"keypad digits below lower: confirm unusable, Chips lower",
     {},
     keypad({1, 2, 3, 4, 5}),
     {{40'000, 800'000}, 40'000, "12,345", false}},
    {"keypad 0, 00 and 000 on 0 leave 0", {}, keypad({12, 11, 10}), {{40'000, 800'000}, 40'000, "0", false}},
    {"keypad 00 and 000 after a digit", {}, keypad({4, 11, 12}), {{40'000, 800'000}, 400'000, "400,000"}},
    {"keypad 0 after a digit", {}, keypad({5, 10, 10, 10, 10}), {{40'000, 800'000}, 50'000, "50,000"}},
    {"keypad backspace drops the last digit",
     {},
     keypad({1, 2, 3, 14}),
     {{40'000, 800'000}, 40'000, "12", false}},
    {"keypad backspace to nothing leaves 0",
     {},
     keypad({1, 2, 14, 14, 14, 7}),
     {{40'000, 800'000}, 40'000, "7", false}},
    {"keypad clear", {}, keypad({9, 9, 13}), {{40'000, 800'000}, 40'000, "0", false}},
    {"keypad entry past upper becomes upper",
     {},
     keypad({9, 12, 12}),
     {{40'000, 800'000}, 800'000, "800,000"}},
    {"keypad entry past 32 bits is capped, not wrapped",
     {.MAX = -1, .max_bet = 50'000'000, .stack = 60'000'000},
     keypad({5, 12, 12, 12}),
     {{40'000, 50'000'000}, 50'000'000, "50,000,000", true, -1, 1}},
    {"quick-set 1: lower + pot", {}, {quick(1)}, {{40'000, 800'000}, 340'000, "34만 0000"}},
    {"quick-set 2: lower + 3 big blinds", {}, {quick(2)}, {{40'000, 800'000}, 70'000, "7만 0000"}},
    {"quick-set 3: lower + 2 big blinds", {}, {quick(3)}, {{40'000, 800'000}, 60'000, "6만 0000"}},
    {"quick-set 4: half the pot", {}, {quick(4)}, {{40'000, 800'000}, 150'000, "15만 0000"}},
    {"quick-set 5: a third of the pot, rounded",
     {.pot = 301'000},
     {quick(5)},
     {{40'000, 800'000}, 100'000, "10만 0000"}},
    {"quick-set 5 below lower is lower",
     {.pot = 60'000},
     {quick(5)},
     {{40'000, 800'000}, 40'000, "4만 0000"}},
    {"quick-set maximum", {}, {quick(0)}, {{40'000, 800'000}, 800'000, "80만 0000", true, 5}},
    {"quick-set of another number is the maximum", {}, {quick(7)}, {{40'000, 800'000}, 800'000, "80만 0000"}},
    {"quick-set 1 past upper is upper",
     {.pot = 2'000'000},
     {quick(1)},
     {{40'000, 800'000}, 800'000, "80만 0000"}},
    {"back to the slider: its rules and a usable confirm",
     {},
     {{Op::KeypadMode}, {Op::Key, 1}, {Op::SliderMode}},
     {{40'000, 800'000}, 40'000, "4만 0000"}},
    {"to the keypad: the entry it kept",
     {},
     {{Op::KeypadMode}, {Op::Key, 5}, {Op::Key, 12}, {Op::SliderMode}, slider(123'456), {Op::KeypadMode}},
     {{40'000, 800'000}, 40'000, "5,000", false}},
};

TEST(BettingPanel, KeepsEveryInputWithinOneSetOfBounds) {
    for (const PanelCase& c : panel_cases) {
        SCOPED_TRACE(c.name);
        PanelTable t;
        t.host->max = c.setup.MAX;
        t.host->pot = c.setup.pot;
        t.host->prev_chips = c.setup.prev_chips;
        t.data.User_InGameChips = c.setup.stack;
        t.data.Room_Blind = c.setup.blind;
        t.open(c.setup.max_bet, c.setup.min_bet);
        for (const Step& step : c.steps)
            run(t, step);

        EXPECT_EQ(t.panel->Bounds(), c.expect.bounds);
        // For the first row, 123,456 lies between 40,000 and 800,000 and drops to 123,000; its
        // label counts in units of 10,000, so 12만 3000. For quick-set 5 with a pot of 301,000, a
        // third is about 100,333, which becomes 100,000.
        EXPECT_EQ(t.host->chips, c.expect.chips);
        // Only the label of the mode now shown is compared, so a row that ends in the other mode
        // reads the other label.
        const core::Label* label = t.panel->IsSliderPanel() ? t.slider_label : t.keypad_label;
        EXPECT_EQ(label->text(), c.expect.label);
        EXPECT_EQ(t.confirm->interactable(), c.expect.confirm);
        // Rows that leave `stacks` at -1 skip this check. Where it is given, a bet at the upper
        // bound shows 5 stacks and a bet of 123,000 out of 800,000 shows 1.
        if (c.expect.stacks >= 0) {
            EXPECT_EQ(t.stacks_shown(), c.expect.stacks);
        }
        EXPECT_EQ(t.host->notices, c.expect.notices);
        EXPECT_EQ(t.betting_chips_sounds(), 1) << "once per turn";
    }
}

// Covers the text to number step on its own. Empty text is 0, leading zeros do not count, and
// 5,000,000,000 is more than 32 bits can hold. A number too long for 64 bits stops at the largest
// value instead of wrapping to a negative one.
TEST(BettingPanel, KeypadEntriesReadInSixtyFourBitsAndSaturate) {
    EXPECT_EQ(keypad_value(""), 0);
    EXPECT_EQ(keypad_value("0005"), 5);
    EXPECT_EQ(keypad_value("5000000000"), 5'000'000'000);
    EXPECT_EQ(keypad_value("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
}

TEST(BettingPanel, TheCapNoticeShowsOnceForThreeSeconds) {
    PanelTable t;
    t.data.User_InGameChips = 60'000'000;
    t.open(50'000'000, 20'000);
    // Runs frames until the loop's clock reaches the given second. Steps of 0.25 add up exactly in
    // floating point, so the checks at 2.75 and 3 fall on either side of the moment the notice
    // hides.
    const auto at = [&t](double seconds) {
        while (t.loop.time().scaled_time() < seconds)
            t.loop.tick(0.25);
    };
    t.panel->SetBettingValue(50'000'000);
    EXPECT_TRUE(t.notice->active_self());
    at(2);
    t.panel->OnQuickSetButtonsClick(0); // at the cap again while shown
    // The host counts both asks, although the notice was already on show for the second.
    EXPECT_EQ(t.host->notices, 2);
    at(2.75);
    EXPECT_TRUE(t.notice->active_self());
    at(3);
    EXPECT_FALSE(t.notice->active_self()) << "3 s after it was first shown, not after the second ask";
    EXPECT_FALSE(t.host->cap.re());
    at(3.5);
    // Moves below the cap first, so that the next call arrives at it again.
    t.panel->SetBettingValue(49'000'000);
    t.panel->SetBettingValue(50'000'000);
    EXPECT_TRUE(t.notice->active_self()) << "shown again once hidden";
    // A three-second count started by the ask at 2 s would end at 5 s, so a notice still visible
    // now shows that none was running. The new showing began at 3.5 s and ends at 6.5 s.
    at(6.25);
    EXPECT_TRUE(t.notice->active_self()) << "no count left from the ask at 2 s hides it early";
    at(6.5);
    EXPECT_FALSE(t.notice->active_self());
}

TEST(BettingPanel, FirstShownInSliderModeThenKeepsTheLastMode) {
    PanelTable t;
    t.open(1'000'000, 20'000);
    EXPECT_TRUE(t.panel->IsSliderPanel());
    EXPECT_FALSE(t.panel->keypadPanel->active_self());
    t.press("keypadModeButton");
    EXPECT_FALSE(t.panel->IsSliderPanel());
    EXPECT_TRUE(t.panel->keypadPanel->active_self());
    t.panel->Close();
    EXPECT_FALSE(t.panel->IsOpen());
    // Opening again does not go back to the slider: the keypad mode chosen before Close() is still
    // set.
    t.panel->Open();
    EXPECT_FALSE(t.panel->IsSliderPanel());
}

TEST(BettingPanel, AClosedPanelOnlyKeepsItsValue) {
    PanelTable t;
    t.data.User_InGameChips = 1'000'000;
    t.open(1'000'000, 20'000);
    t.panel->SetBettingValue(123'456);
    ASSERT_EQ(t.host->chips, 123'000);
    t.panel->Close();
    t.host->slider_sound = false; // the action was sent
    // The flag was cleared just above, so an open panel could play its sound again here. The
    // slider takes the new value, but the chips and the sound count stay as they were.
    t.panel->SetBettingValue(0);
    EXPECT_EQ(t.slider->value(), 0);
    EXPECT_EQ(t.host->chips, 123'000);
    EXPECT_EQ(t.betting_chips_sounds(), 1);
}

TEST(BettingPanel, TheSoundPlaysOncePerTurn) {
    PanelTable t;
    t.data.User_InGameChips = 1'000'000;
    t.open(1'000'000, 20'000);
    t.panel->SetBettingValue(100'000);
    t.slider->set_value(200'000); // a drag
    t.press("keypadModeButton");
    t.press("keypadKey_3");
    // The entry is 3, which is below twice the minimum bet, so the chips become 2 x 20,000.
    EXPECT_EQ(t.host->chips, 40'000);
    EXPECT_EQ(t.betting_chips_sounds(), 1);
    // Clearing this flag is what lets the sound play again; the slider calls, the mode change and
    // the first key above shared one sound.
    t.host->slider_sound = false; // the next turn
    t.press("keypadKey_3");
    EXPECT_EQ(t.betting_chips_sounds(), 2);
}

TEST(BettingPanel, BindsEveryNameAndItsConfirmActsAsTheOkButton) {
    PanelTable t;
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(t.missing.empty()) << t.missing.front();
    EXPECT_EQ(t.panel->bettingObjects.size(), static_cast<std::size_t>(PanelTable::chip_stacks));
    t.open(1'000'000, 20'000);
    t.confirm->click();
    // Confirm reaches the host as a click on button 2, not as a separate kind of call.
    EXPECT_EQ(t.host->clicks, std::vector<int>{2});
}

// The tree holds nothing but the slider, so the labels, keypad and chip stacks are absent. Bind
// must name what it did not find, and amounts must still reach the host without those views.
TEST(BettingPanel, AMissingViewIsReportedAndTheRestStillWork) {
    core::Node root("bettingPanel");
    root.add_child("bettingSlider").add<core::Slider>();
    core::FrameLoop loop;
    testing::FakeHost host(loop, {});
    core::GameData data;
    data.User_InGameChips = 500'000;
    auto& panel = root.add<BettingPanel>();
    const auto missing = panel.Bind(data, host, {});
    EXPECT_NE(std::find(missing.begin(), missing.end(), "betMoneyText_Slider"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "bettingObjects_0"), missing.end());
    panel.Open();
    panel.SetMaxBetValue(500'000);
    panel.MinBetValue = 20'000;
    panel.SetBettingValue(250'500);
    // Rounded down to a full 1,000, as in the complete panel.
    EXPECT_EQ(host.chips, 250'000);
    panel.OnKeypadPress(7);
    // The key handler is called directly because there is no key to press; an entry of 7 is raised
    // to the lower bound of 2 x 20,000.
    EXPECT_EQ(host.chips, 40'000);
}

} // namespace
} // namespace holdem::table
