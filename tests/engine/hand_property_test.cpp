/*
 * Plays 20,000 random hands from a fixed seed and checks after each step that no chip appears or
 * vanishes and that a refused action leaves the hand as it was. The loop deals a street when one
 * is complete, or else folds a random seat or tries a random action, legal or not. One generator
 * feeds setup, shuffle and play in turn, so an added or reordered draw changes the hands that
 * follow. Two further tests check that shuffled decks are complete and evenly spread.
 */
#include "engine_test_support.h"
#include "server/engine/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace holdem::server::engine {
namespace {

using testing::chips_on_table;
using testing::starting_chips;

struct Snapshot {
    Phase phase;
    std::optional<int> to_act;
    std::size_t records;
    std::vector<Chips> stacks;
    std::vector<Chips> commits;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Hand& hand) {
    Snapshot s{hand.phase(), hand.to_act(), hand.records().size(), {}, {}};
    for (const HandSeat& seat : hand.setup().seats) {
        s.stacks.push_back(hand.stack(seat.seat));
        s.commits.push_back(hand.total_commit(seat.seat));
    }
    return s;
}

HandSetup random_setup(SeededRandom& random) {
    HandSetup setup;
    const int table = random.below(2) ? 9 : 6;
    const int players = 2 + static_cast<int>(random.below(table - 1));
    std::vector<int> seats(table);
    for (int i = 0; i < table; ++i)
        seats[i] = i;
    // Shuffling and then cutting the list picks distinct seats with gaps between them. The sort
    // brings back table order, in which the blind positions below are counted.
    for (int i = table - 1; i > 0; --i)
        std::swap(seats[i], seats[random.below(i + 1)]);
    seats.resize(players);
    std::sort(seats.begin(), seats.end());
    setup.big_blind_amount = 20;
    setup.small_blind_amount = 10;
    setup.ante = random.below(3) == 0 ? 2 : 0;
    // Stacks run from 20 to 3019. A stack of 20 cannot cover a big blind of 20 and an ante of 2,
    // so short posts can come up too.
    for (int seat : seats)
        setup.seats.push_back(HandSeat{seat, 20 + static_cast<Chips>(random.below(3000))});
    const std::size_t d = random.below(players);
    setup.dealer = seats[d];
    if (players == 2) {
        setup.small_blind = seats[d];
        setup.big_blind = seats[(d + 1) % 2];
    } else {
        setup.small_blind = seats[(d + 1) % players];
        setup.big_blind = seats[(d + 2) % players];
    }
    // Needs four players: with three, (d + 3) % 3 is d again and the dealer would post.
    if (players > 3 && random.below(4) == 0)
        setup.posted = {seats[(d + 3) % players]};
    return setup;
}

// Kind and amount are drawn independently, so illegal pairs come up as well as legal ones. The
// last case reaches 3999, above the largest starting stack of 3019.
Action random_action(SeededRandom& random, const Hand& hand, int seat) {
    const auto kind = static_cast<ActionKind>(random.below(6));
    Chips to = 0;
    switch (random.below(4)) {
    case 0:
        to = hand.min_raise_to();
        break;
    case 1:
        to = hand.street_commit(seat) + hand.stack(seat);
        break;
    case 2:
        to = hand.top() + static_cast<Chips>(random.below(200));
        break;
    default:
        to = static_cast<Chips>(random.below(4000));
        break;
    }
    return Action{kind, to};
}

TEST(HandProperty, RandomPlayConservesChipsAndRefusedActionsChangeNothing) {
    SeededRandom random(20261223);
    int showdowns = 0;
    int fold_wins = 0;
    for (int hand_number = 0; hand_number < 20000; ++hand_number) {
        HandSetup setup = random_setup(random);
        const Chips start = starting_chips(setup);
        Hand hand(setup, Deck::shuffled(random));
        ASSERT_EQ(chips_on_table(hand), start);
        // The step limit turns a hand that never ends into a failed assertion below instead of a
        // hang. Refused actions and dealt streets use up steps too.
        for (int step = 0; step < 400 && hand.phase() != Phase::Complete; ++step) {
            if (hand.phase() == Phase::StreetComplete) {
                hand.deal_next_street();
                continue;
            }
            const int seat = *hand.to_act();
            ASSERT_FALSE(hand.folded(seat));
            ASSERT_GT(hand.stack(seat), 0) << "an all-in seat was asked to act";
            if (random.below(40) == 0) {
                // A player leaves or drops: any seat, whoever is to act.
                const auto& seats = hand.setup().seats;
                hand.fold_out_of_turn(seats[random.below(static_cast<std::uint32_t>(seats.size()))].seat);
            } else {
                const Action action = random_action(random, hand, seat);
                // Taken before check, so a change made by check shows up as well when the action
                // is refused.
                const Snapshot before = snapshot(hand);
                const auto refused = hand.check(seat, action);
                const auto error = hand.apply(seat, action);
                ASSERT_EQ(refused, error);
                if (error) {
                    ASSERT_EQ(snapshot(hand), before) << error_name(*error);
                }
                // A seat other than the one to act is always refused.
                const int other = (seat + 1) % 9;
                const Snapshot now = snapshot(hand);
                // The action may have passed the turn to this seat, and then its fold would be
                // legal. An empty to_act also counts as different, so a hand with nobody to act
                // must refuse as well.
                if (hand.to_act() != other) {
                    ASSERT_TRUE(hand.apply(other, {ActionKind::Fold}));
                }
                ASSERT_EQ(snapshot(hand), now);
            }
            ASSERT_EQ(chips_on_table(hand), start);
        }
        ASSERT_EQ(hand.phase(), Phase::Complete) << "hand " << hand_number << " never finished";

        Chips stacks = 0;
        for (const HandSeat& s : setup.seats)
            stacks += hand.stack(s.seat);
        ASSERT_EQ(stacks, start) << "hand " << hand_number;

        const HandResult& result = hand.result();
        Chips paid = 0;
        std::set<int> receivers;
        for (const auto& [seat, amount] : result.received) {
            paid += amount;
            ASSERT_TRUE(receivers.insert(seat).second) << "a seat received twice";
            ASSERT_GT(amount, 0) << "seat " << seat << " end " << static_cast<int>(result.end) << " pot "
                                 << hand.pot_total() << " hand " << hand_number;
        }
        Chips returned = 0;
        for (const auto& r : result.returned)
            returned += r.second;
        // Received amounts include uncalled chips handed back, while pot_total leaves them out: a
        // pot of 410 with 200 returned pays 610.
        ASSERT_EQ(paid, hand.pot_total() + returned);
        ASSERT_FALSE(result.winners.empty());
        for (int winner : result.winners)
            ASSERT_FALSE(hand.folded(winner));
        if (result.end == EndKind::Showdown) {
            ++showdowns;
            ASSERT_EQ(hand.board().size(), 5u);
        } else {
            ++fold_wins;
            ASSERT_EQ(hand.live_seats().size(), 1u);
        }
    }
    // Guards against random play that stops reaching one of the two endings, which would leave its
    // checks unused.
    EXPECT_GT(showdowns, 100);
    EXPECT_GT(fold_wins, 100);
}

TEST(HandProperty, ShuffleDealsEveryCardOnce) {
    SeededRandom random(7);
    for (int i = 0; i < 200; ++i) {
        Deck deck = Deck::shuffled(random);
        std::set<int> seen;
        while (deck.remaining() > 0)
            seen.insert(deck.deal().number());
        ASSERT_EQ(seen.size(), 52u);
    }
}

TEST(HandProperty, ShuffleIsNotBiasedTowardsAnyPosition) {
    // Where the ace of spades lands over many shuffles: each of the 52 places about equally often.
    SeededRandom random(11);
    std::vector<int> landed(52, 0);
    const int shuffles = 52 * 400;
    for (int i = 0; i < shuffles; ++i) {
        Deck deck = Deck::shuffled(random);
        for (int position = 0; position < 52; ++position)
            if (deck.deal().number() == 12) {
                ++landed[position];
                break;
            }
    }
    for (int count : landed) {
        // The mean is 400 and the standard deviation about 20, so 120 is some six deviations: wide
        // enough for chance, narrow enough to show a strong bias.
        EXPECT_GT(count, 400 - 120);
        EXPECT_LT(count, 400 + 120);
    }
}

} // namespace
} // namespace holdem::server::engine
