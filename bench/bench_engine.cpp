// Hands per second of the hand engine alone, every seat played by the bots' decisions.

#include "server/engine/betting_request.h"
#include "server/engine/hand.h"
#include "server/engine/positions.h"
#include "server/engine/random_source.h"
#include "server/table/bots/bot_player.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace holdem::server;

// Each timed iteration plays one whole hand: the positions move on, the stacks become a setup, and
// the bots act until the hand reports Complete. The dealer and the final stacks carry into the
// next iteration, so hands are played with changing stacks. One generator with a fixed seed feeds
// both the shuffles and the decisions.
void play_hands(benchmark::State& state) {
    const int seats = static_cast<int>(state.range(0));
    engine::SeededRandom random(2026);
    std::vector<int> numbers;
    std::vector<engine::Chips> stacks(seats, 100000);
    for (int i = 0; i < seats; ++i)
        numbers.push_back(i);
    std::optional<int> dealer;
    std::int64_t hands = 0;
    for (auto _ : state) {
        const engine::Positions positions = engine::next_positions(numbers, dealer);
        dealer = positions.dealer;
        engine::HandSetup setup;
        // A stack below 4000, two big blinds, is refilled for this hand: 3999 becomes 100000,
        // while 4000 stays.
        for (int i = 0; i < seats; ++i)
            setup.seats.push_back({i, stacks[i] < 4000 ? 100000 : stacks[i]});
        setup.dealer = positions.dealer;
        setup.small_blind = positions.small_blind;
        setup.big_blind = positions.big_blind;
        setup.small_blind_amount = 1000;
        setup.big_blind_amount = 2000;
        engine::Hand hand(setup, engine::Deck::shuffled(random));
        while (hand.phase() != engine::Phase::Complete) {
            if (hand.phase() == engine::Phase::StreetComplete) {
                hand.deal_next_street();
                continue;
            }
            // The dereference relies on some seat being to act in every phase other than the two
            // handled above.
            const int seat = *hand.to_act();
            const table::bots::BotDecision decision =
                table::bots::decide(table::bots::view_for(hand, seat), random);
            const auto mapped = engine::map_betting_request(hand, seat, {decision.word, decision.money});
            const auto* action = std::get_if<engine::Action>(&mapped);
            // A request that maps to no action, or that apply answers with an error, folds the
            // seat, so the hand still moves on.
            if (!action || hand.apply(seat, *action))
                hand.fold_out_of_turn(seat);
        }
        for (int i = 0; i < seats; ++i)
            stacks[i] = hand.stack(i);
        ++hands;
    }
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}

BENCHMARK(play_hands)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
