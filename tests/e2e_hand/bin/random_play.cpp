// Random play against the real server until a number of hands were played: a six-seat table and a
// nine-seat table with ante, each player with random legal turns and some illegal packets, players
// who leave, drop or sign in again elsewhere in the middle of hands, and one SIGKILL in the middle
// of the run followed by a restart on the same database. At the end every account's money must add
// up to what the accounts held at the start (bots are off: no house stakes sit at the tables).
// Usage: holdem-random-play [--hands N] [--seed S]; exits 0 when every chip is accounted for.

#include "tests/e2e_hand/table_player.h"
#include "tests/support/server_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace holdem::e2e;
using holdem::test_support::ServerProcess;

// Random all-ins bust players often and each rebuy costs the account up to four buy-ins: enough for
// thousands of them, so no account runs dry in a long run.
constexpr Chips starting_money = 1'000'000'000;
constexpr std::chrono::seconds play_limit{30};
constexpr std::chrono::seconds restart_limit{60};
constexpr int give_up_after_failures = 50;

struct Options {
    int hands = 2000;
    std::uint64_t seed = 1;
};

struct Seat {
    Table table;
    bool anchor; // never disrupted: its hands count the run
};

// The server's current ports; a restart changes the generation.
class Server {
public:
    struct Ports {
        std::uint16_t web = 0;
        std::uint16_t realtime = 0;
        int generation = 0;
    };
    void set(std::uint16_t web, std::uint16_t realtime) {
        std::lock_guard lock(m_mutex);
        m_ports = {web, realtime, m_ports.generation + 1};
        m_changed.notify_all();
    }
    Ports ports() {
        std::lock_guard lock(m_mutex);
        return m_ports;
    }
    void wait_past(int generation) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, restart_limit, [&] { return m_ports.generation != generation; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Ports m_ports;
};

struct Counts {
    std::atomic<int> hands = 0;
    std::atomic<int> leaves = 0;
    std::atomic<int> drops = 0;
    std::atomic<int> second_sign_ins = 0;
    std::atomic<int> reconnections = 0;
    std::atomic<int> contract_faults = 0;
    std::atomic<bool> gave_up = false;

    // Wakes the main thread at every counted hand and when a player gives up.
    void tell() {
        std::lock_guard lock(mutex);
        progress.notify_all();
    }
    std::mutex mutex;
    std::condition_variable progress;
};

struct Slot {
    Account account;
    Seat seat;
    std::mutex mutex; // guards replacing `player` against the main thread's look at it
    std::unique_ptr<TablePlayer> player;
};

void play_seat(Slot& slot, std::uint64_t seed, Server& server, Counts& counts,
               const std::atomic<bool>& done) {
    std::mt19937_64 random(seed);
    const Disruptions disruptions =
        slot.seat.anchor ? Disruptions{.illegal = 10}
                         : Disruptions{.leave = 2, .drop = 1, .second_sign_in = 1, .illegal = 10};
    auto replace = [&](std::unique_ptr<TablePlayer> player) {
        if (slot.player)
            counts.contract_faults += slot.player->contract_fault_count();
        std::lock_guard lock(slot.mutex);
        slot.player = std::move(player);
    };
    bool seated = false;
    int failures = 0;
    while (!done && failures < give_up_after_failures) {
        const Server::Ports ports = server.ports();
        if (!slot.player) {
            auto player = std::make_unique<TablePlayer>(slot.account);
            player->play_randomly(random(), disruptions);
            if (player->enter(ports.web, ports.realtime)) {
                ++failures;
                server.wait_past(ports.generation); // the server is being restarted
                continue;
            }
            replace(std::move(player));
            seated = false;
        }
        if (!seated) {
            const Chips stack = std::uniform_int_distribution<Chips>(slot.seat.table.buy_in,
                                                                     4 * slot.seat.table.buy_in)(random);
            if (slot.player->join(slot.seat.table, stack)) {
                ++failures;
                replace(nullptr);
                continue;
            }
            seated = true;
        }
        failures = 0;
        slot.player->forget_received();
        switch (slot.player->play({HandPlan::Random}, play_limit)) {
        case Ending::Played:
            if (slot.seat.anchor) {
                ++counts.hands;
                counts.tell();
            }
            break;
        case Ending::Left:
            ++counts.leaves;
            seated = false;
            break;
        case Ending::Dropped:
            ++counts.drops;
            replace(nullptr);
            break;
        case Ending::SignedInElsewhere:
            ++counts.second_sign_ins;
            replace(nullptr);
            break;
        case Ending::Broken:
            // Once the run is over the others leave, and a player still at its table hears nothing.
            if (!done)
                ++counts.reconnections;
            replace(nullptr);
            break;
        }
    }
    if (failures >= give_up_after_failures) {
        counts.gave_up = true;
        counts.tell();
    }
    if (slot.player)
        slot.player->exit_room();
    replace(nullptr);
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--hands")
            options.hands = std::stoi(argv[i + 1]);
        else if (flag == "--seed")
            options.seed = std::stoull(argv[i + 1]);
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || options.hands < 2)
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: holdem-random-play [--hands N (at least 2)] [--seed S]\n";
        return 2;
    }
    const Table six{"Free", 2'000, 100'000, true, 6, false};
    const Table nine{"Free", 2'000, 100'000, true, 9, true};
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("holdem_random_play_" + std::to_string(getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);

    std::vector<std::unique_ptr<Slot>> slots;
    nlohmann::json seed = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Random" + std::to_string(i);
        auto slot = std::make_unique<Slot>();
        slot->account = {name + "@random.test", name + " passes", name, starting_money};
        slot->seat = i < 5 ? Seat{six, i == 0} : Seat{nine, i == 5};
        seed.push_back({{"email", slot->account.email},
                        {"password", slot->account.password},
                        {"player_name", name},
                        {"money", starting_money}});
        slots.push_back(std::move(slot));
    }
    const auto seed_file = directory / "seed.json";
    std::ofstream(seed_file) << seed.dump();
    // The players sign in again and again from loopback and answer at machine speed, dozens of
    // hands a second: the sign-in limits and the session's flood guard, sized for people, are no
    // part of what this run checks (the guard would drop packets and leave tables waiting).
    const auto config_file = directory / "config.json";
    std::ofstream(config_file) << R"({"max_packets_per_second": 1000000})";
    const std::vector<std::string> server_args = {"--bots",
                                                  "0",
                                                  "--config",
                                                  config_file.string(),
                                                  "--sign-ins-per-minute-per-address",
                                                  "100000",
                                                  "--sign-ins-per-minute-per-account",
                                                  "100000"};

    auto process = std::make_unique<ServerProcess>(directory, seed_file, server_args);
    if (!process->listening()) {
        std::cerr << "the server did not start\n" << process->log_text();
        return 1;
    }
    Server server;
    server.set(process->web_port, process->realtime_port);
    Counts counts;
    std::atomic<bool> done = false;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < slots.size(); ++i)
        threads.emplace_back(play_seat, std::ref(*slots[i]), options->seed * 1000 + i, std::ref(server),
                             std::ref(counts), std::cref(done));

    // Half-way, the server is killed while an anchor has chips in a hand, and started again.
    auto wait_for = [&](auto condition) {
        std::unique_lock lock(counts.mutex);
        while (!condition() && !counts.gave_up)
            if (counts.progress.wait_for(lock, play_limit) == std::cv_status::timeout)
                return; // no hand for a long time: the run is stuck and its figures will tell
    };
    auto an_anchor_in_hand = [&] {
        for (auto& slot : slots) {
            std::lock_guard lock(slot->mutex);
            if (slot->seat.anchor && slot->player && slot->player->in_hand())
                return true;
        }
        return false;
    };
    wait_for([&] { return counts.hands >= options->hands / 2 && an_anchor_in_hand(); });
    const int hands_at_kill = counts.hands;
    process->signal_and_wait(SIGKILL);
    process = std::make_unique<ServerProcess>(directory, seed_file, server_args);
    if (!process->listening()) {
        std::cerr << "the server did not start again\n" << process->log_text();
        done = true;
        for (auto& thread : threads)
            thread.join();
        return 1;
    }
    server.set(process->web_port, process->realtime_port);
    wait_for([&] { return counts.hands >= options->hands; });
    done = true;
    for (auto& thread : threads)
        thread.join();

    // A fresh sign-in stands up any seat still held; then every account's money is read.
    Chips total = 0;
    for (auto& slot : slots) {
        TablePlayer reader(slot->account);
        if (const auto refused = reader.enter(process->web_port, process->realtime_port)) {
            std::cerr << slot->account.name << ": " << *refused << "\n";
            return 1;
        }
        total += reader.money().value_or(0);
    }
    const Chips expected = starting_money * static_cast<Chips>(slots.size());
    std::cout << "hands " << counts.hands << " (killed after " << hands_at_kill << "), leaves "
              << counts.leaves << ", drops " << counts.drops << ", second sign-ins " << counts.second_sign_ins
              << ", reconnections " << counts.reconnections << ", contract faults " << counts.contract_faults
              << "\n"
              << "accounts hold " << total << " of " << expected << "\n";
    const int status = process->stop();
    const bool all_played = counts.hands >= options->hands;
    const bool sound =
        total == expected && counts.contract_faults == 0 && !counts.gave_up && all_played && status == 0;
    if (!sound)
        std::cerr << (counts.gave_up ? "a player could not take a seat\n" : "")
                  << (all_played ? "" : "the tables stopped dealing before the hands were played\n")
                  << process->log_text();
    else
        std::filesystem::remove_all(directory);
    return sound ? 0 : 1;
}
