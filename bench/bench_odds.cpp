// Exact all-in odds per table size: the board-by-board count beside the rank-pattern count, with the heap
// allocations made during one calculation.
#include "eval/odds_calculator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

// The global allocation operators are replaced so that each allocation raises this counter, and
// the benchmarks time HandOdds for several table sizes and streets with both methods. Each
// iteration reads the counter before and after its calculation, and the last iteration's
// difference is reported beside the number of boards. The program has its own main so that it can
// print the processor model first.
std::atomic<long> allocations{0};

} // namespace

// The replaced operators pair malloc with free; GCC mistakes them for the built-in ones.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Relaxed order is enough because the counter guards no other data. The standard array form of
    // new calls this operator, so vectors and arrays are counted alike.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form must also end in free, since the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using holdem::eval::Odds_Calculator;
using holdem::eval::OddsMethod;

struct Table {
    std::vector<std::string> pockets;
    std::string board;
};

// An empty board leaves five cards to come. Two players leave 48 unseen cards and 1,712,304
// boards, six leave 658,008 and nine leave 278,256; the flop table has 990 and the turn table 44.
const Table two_preflop{{"Ah Kh", "Qs Qd"}, ""};
const Table six_preflop{{"Ah Kh", "Qs Qd", "Jc Tc", "9s 9h", "As 5d", "7c 2d"}, ""};
const Table nine_preflop{{"Ah Kh", "Qs Qd", "Jc Tc", "9s 9h", "As 5d", "7c 2d", "Kc Qc", "8d 8c", "6h 5h"},
                         ""};
const Table two_flop{{"Ah Kh", "Qs Qd"}, "Th 7h 2c"};
const Table two_turn{{"Ah Kh", "Qs Qd"}, "Th 7h 2c 9s"};

void odds(benchmark::State& state, const Table& table, OddsMethod method) {
    std::int64_t boards = 0;
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load(std::memory_order_relaxed);
        auto result = Odds_Calculator::HandOdds(table.pockets, table.board, method);
        // Frees do not lower the counter, so this counts allocations made, not memory still held,
        // and includes those of the result.
        allocated = allocations.load(std::memory_order_relaxed) - before;
        // Returning here also skips the counters below, where boards would still be zero as a
        // divisor.
        if (!result) {
            state.SkipWithError("calculation failed");
            return;
        }
        boards = result->totalHands;
        benchmark::DoNotOptimize(result);
    }
    state.counters["boards"] = static_cast<double>(boards);
    state.counters["allocs_per_calc"] = static_cast<double>(allocated);
    state.counters["allocs_per_board"] = static_cast<double>(allocated) / static_cast<double>(boards);
}

std::string cpu_model() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    // The value starts two characters past the colon, after the space. If the file cannot be
    // opened, the loop never runs and "unknown" is returned.
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown";
}

} // namespace

// Each table is registered once per method, so neighbouring rows compare the two on the same
// cards.
BENCHMARK_CAPTURE(odds, literal_2_players_preflop, two_preflop, OddsMethod::Literal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, fast_2_players_preflop, two_preflop, OddsMethod::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, literal_6_players_preflop, six_preflop, OddsMethod::Literal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, fast_6_players_preflop, six_preflop, OddsMethod::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, literal_9_players_preflop, nine_preflop, OddsMethod::Literal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, fast_9_players_preflop, nine_preflop, OddsMethod::Fast)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, literal_2_players_flop, two_flop, OddsMethod::Literal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, fast_2_players_flop, two_flop, OddsMethod::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, literal_2_players_turn, two_turn, OddsMethod::Literal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odds, fast_2_players_turn, two_turn, OddsMethod::Fast)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::cout << "CPU: " << cpu_model() << '\n';
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever remains is a mistyped
    // argument and stops the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
