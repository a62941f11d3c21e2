// The autoplay's choices: only legal moves, every control used over a run, repeatable by seed.
#include "client/app/runtime/autoplay_choice.h"
#include "client/table/betting/keypad_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace holdem::app {
namespace {

using enum TurnMove;

// Checks the list of legal moves first, then draws many turns from the same situation and holds
// each one against that list.
TEST(AutoplayChoice, BetsOnlyWithMoreChipsThanACallTakes) {
    struct Case {
        const char* what;
        TurnSituation turn;
        bool bets;
    };
    // A call takes the second number less the third, and the last is the chips left. With 12000,
    // 2000 and 10000 the call takes 10000, which is everything, so no bet is offered; with 2000
    // and 2000 it takes nothing.
    const Case cases[] = {
        {"free to check", {true, 0, 0, 50000}, true},
        {"facing a bet with chips behind", {false, 4000, 0, 50000}, true},
        {"the big blind's option", {true, 2000, 2000, 10000}, true},
        {"a call takes everything", {false, 12000, 2000, 10000}, false},
        {"a call takes more than everything", {false, 50000, 0, 10000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto moves = legal_moves(c.turn);
        EXPECT_EQ(std::count(moves.begin(), moves.end(), AllIn) == 1, c.bets);
        EXPECT_EQ(std::count(moves.begin(), moves.end(), BetBySlider) == 1, c.bets);
        // These three moves are listed exactly once whatever the chips are; a duplicate fails as
        // well as a gap.
        EXPECT_EQ(std::count(moves.begin(), moves.end(), Fold), 1);
        EXPECT_EQ(std::count(moves.begin(), moves.end(), CheckOrCall), 1);
        EXPECT_EQ(std::count(moves.begin(), moves.end(), LetClockRunOut), 1);

        // The seed is fixed, so a failing draw comes back on the next run.
        core::Well512 random(3);
        for (int draw = 0; draw < 2000; ++draw) {
            const TurnChoice choice = pick_turn(c.turn, random);
            ASSERT_NE(std::find(moves.begin(), moves.end(), choice.move), moves.end());
            // The share and the quick set are checked on every draw, so they must be in range even
            // when the chosen move is a fold.
            ASSERT_GE(choice.share, 0.0);
            ASSERT_LE(choice.share, 1.0);
            ASSERT_GE(choice.quick_set, 1);
            ASSERT_LE(choice.quick_set, 5);
        }
    }
}

TEST(AutoplayChoice, ARunUsesEveryControlAndASeedRepeatsIt) {
    // The call takes 4000 of 50000 chips, so the betting moves are legal and all the moves can
    // turn up.
    const TurnSituation turn{false, 4000, 0, 50000};
    // Two generators share a seed and must agree draw by draw; the third has another seed and must
    // part from them at least once.
    core::Well512 first(11), again(11), other(12);
    std::set<TurnMove> used;
    std::set<int> quick_sets;
    bool differs = false;
    for (int draw = 0; draw < 1000; ++draw) {
        const TurnChoice a = pick_turn(turn, first);
        const TurnChoice b = pick_turn(turn, again);
        const TurnChoice c = pick_turn(turn, other);
        ASSERT_EQ(a.move, b.move);
        ASSERT_EQ(a.share, b.share);
        differs = differs || a.move != c.move;
        used.insert(a.move);
        quick_sets.insert(a.quick_set);
    }
    EXPECT_EQ(used.size(), 7u);
    // Together with the range checked above, five different values mean that each quick set from 1
    // to 5 was drawn.
    EXPECT_EQ(quick_sets.size(), 5u);
    EXPECT_TRUE(differs);

    core::Well512 random(5);
    std::set<PreAction> pre;
    int drags = 0;
    for (int draw = 0; draw < 1000; ++draw) {
        pre.insert(pick_pre_action(random));
        drags += pick_squeeze_drag(random);
    }
    EXPECT_EQ(pre.size(), 3u);
    // Both answers must occur: neither a drag every time nor none at all.
    EXPECT_GT(drags, 0);
    EXPECT_LT(drags, 1000);
}

TEST(AutoplayChoice, KeypadKeysEnterTheAmount) {
    namespace key = table::keypad_key;
    struct Case {
        std::int64_t amount;
        std::vector<int> keys;
    };
    // The triple zero stands for a last group of three zeros: 25000 is 2, 5, 000, while 1500 ends
    // in only two zeros and needs single ones. Zero has no digits to enter and becomes the clear
    // key.
    const Case cases[] = {
        {25000, {2, 5, key::triple_zero}},
        {205000, {2, key::zero, 5, key::triple_zero}},
        {1000, {1, key::triple_zero}},
        {1500, {1, 5, key::zero, key::zero}},
        {7, {7}},
        {0, {key::clear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const std::vector<int> keys = keypad_keys_for(c.amount);
        EXPECT_EQ(keys, c.keys);
        // Plays the keys back through the table's own keypad from an empty entry, so the two must
        // agree on what each key does: 2, then 25, then 25000.
        std::string entry;
        for (int k : keys)
            entry = table::press_keypad_key(entry, k);
        EXPECT_EQ(table::keypad_value(entry), c.amount);
    }
}

} // namespace
} // namespace holdem::app
