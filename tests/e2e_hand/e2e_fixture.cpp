/*
 * Gives each test its own folder and account seed file, starts servers on them, and drives several
 * players at once. SetUp must have written the seed file before start_server hands it over; after
 * that, players are signed in, seated in turn and then played on one thread each. The folder
 * outlives a single server process, so a test can start a second server on the same data.
 */
#include "tests/e2e_hand/e2e_fixture.h"

#include <unistd.h>

#include <fstream>
#include <numeric>
#include <thread>

namespace holdem::e2e {

// A function-local static is built on first use, so the list is ready whatever the order in which
// other files initialise their globals.
const std::vector<Account>& seed_accounts() {
    static const std::vector<Account> accounts = {
        {"north@e2e.test", "north passes", "North", 1'000'000},
        {"east@e2e.test", "east passes", "East", 2'000'000},
        {"south@e2e.test", "south passes", "South", 3'000'000},
        {"west@e2e.test", "west passes", "West", 4'000'000},
    };
    return accounts;
}

const std::vector<Account>& other_accounts() {
    static const std::vector<Account> accounts = {
        {"fifth@e2e.test", "fifth passes", "Fifth", 1'000'000},
        {"sixth@e2e.test", "sixth passes", "Sixth", 1'000'000},
        {"newcomer@e2e.test", "newcomer passes", "Newcomer", 1'000'000},
    };
    return accounts;
}

void ServerTest::SetUp() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterized tests have a "/" in their names, which would otherwise become a nested path.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id and the test name together keep tests that run in parallel out of each
    // other's folder.
    directory =
        std::filesystem::temp_directory_path() / ("holdem_e2e_hand_" + std::to_string(getpid()) + "_" + name);
    // A run that was cut short may have left a folder under the same process id and name.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    seed_file = directory / "seed.json";
    Json seed = Json::array();
    std::vector<Account> accounts = seed_accounts();
    accounts.insert(accounts.end(), other_accounts().begin(), other_accounts().end());
    for (const Account& account : accounts)
        seed.push_back({{"email", account.email},
                        {"password", account.password},
                        {"player_name", account.name},
                        {"money", account.money}});
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before a server reads it.
    std::ofstream(seed_file) << seed.dump();
}

void ServerTest::TearDown() {
    std::filesystem::remove_all(directory);
}

std::unique_ptr<ServerProcess> ServerTest::start_server() const {
    // No standing rooms: every room a test sees holds its own players.
    return std::make_unique<ServerProcess>(
        directory, seed_file, std::vector<std::string>{"--bots", "0", "--standing-rooms", "none"});
}

::testing::AssertionResult ServerTest::enter_all(const ServerProcess& server, Players& players) const {
    // Destroys players left from an earlier call. On a refusal the vector keeps those that entered
    // so far, including the refused one.
    players.clear();
    for (const Account& account : seed_accounts()) {
        players.push_back(std::make_unique<TablePlayer>(account));
        if (const auto refused = players.back()->enter(server.web_port, server.realtime_port))
            return ::testing::AssertionFailure() << account.name << ": " << *refused;
    }
    return ::testing::AssertionSuccess();
}

std::unique_ptr<TablePlayer> ServerTest::enter(const ServerProcess& server, const Account& account) {
    auto player = std::make_unique<TablePlayer>(account);
    if (const auto refused = player->enter(server.web_port, server.realtime_port)) {
        // ADD_FAILURE records the failure without leaving the function, so the null return is what
        // stops the caller.
        ADD_FAILURE() << account.name << ": " << *refused;
        return nullptr;
    }
    return player;
}

::testing::AssertionResult ServerTest::seat_all(Players& players, const Table& table,
                                                const std::vector<Chips>& stacks) {
    // There must be at least as many stacks as players, since the index is not checked. Joining
    // one at a time lets each later player be compared with the first one's room.
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (const auto refused = players[i]->join(table, stacks[i]))
            return ::testing::AssertionFailure() << players[i]->account().name << ": " << *refused;
        if (players[i]->room_id() != players.front()->room_id())
            return ::testing::AssertionFailure() << players[i]->account().name << " sat at another table";
        if (players[i]->joined_stack() != stacks[i])
            return ::testing::AssertionFailure()
                   << players[i]->account().name << " was seated with " << players[i]->joined_stack();
    }
    return ::testing::AssertionSuccess();
}

std::vector<Ending> ServerTest::play_all(Players& players, const std::vector<HandPlan>& plans) {
    // Sized before any thread starts: each thread writes only its own element, so no lock is
    // needed and nothing is reallocated under a running thread.
    std::vector<Ending> endings(players.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run.
    for (std::size_t p = 0; p < players.size(); ++p)
        threads.emplace_back([&, p] { endings[p] = players[p]->play(plans, play_limit); });
    // The threads refer to locals and to the caller's arguments, so all must be joined before
    // returning.
    for (auto& thread : threads)
        thread.join();
    return endings;
}

std::vector<Ending> ServerTest::resume_all(Players& players, const std::vector<HandPlan>& plans) {
    std::vector<Ending> endings(players.size());
    std::vector<std::thread> threads;
    for (std::size_t p = 0; p < players.size(); ++p)
        threads.emplace_back([&, p] { endings[p] = players[p]->resume(plans, play_limit); });
    for (auto& thread : threads)
        thread.join();
    return endings;
}

Chips ServerTest::total(const std::vector<Chips>& amounts) {
    // The typed zero makes the sum run in Chips instead of int.
    return std::accumulate(amounts.begin(), amounts.end(), Chips{0});
}

} // namespace holdem::e2e
