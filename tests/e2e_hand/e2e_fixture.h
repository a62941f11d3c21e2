#pragma once

// A fresh database folder and seed accounts per test, the real server started on it, and players
// signed in, seated at one table and playing on their own threads.

#include "tests/e2e_hand/table_player.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace holdem::e2e {

using test_support::ServerProcess;
using Players = std::vector<std::unique_ptr<TablePlayer>>;

// Well within a test's own time, yet enough for a sanitizer build to play four hands.
inline constexpr std::chrono::seconds play_limit{40};
// A slow table: its turn clock folds nobody while a test holds a hand still or stops the server.
inline const Table slow_table{"Beginner", 10'000, 500'000, false};
// A fast Free table, and four different stacks to sit at it with.
inline const Table free_table{"Free", 2'000, 100'000};
inline const std::vector<Chips> requested_stacks = {100'000, 160'000, 250'000, 400'000};

// The accounts that `enter_all` signs in.
const std::vector<Account>& seed_accounts();
// Seeded as well, for tests that fill a six-seat table or bring a newcomer.
const std::vector<Account>& other_accounts();

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server on this test's folder, with bots off so that only accounts hold chips.
    std::unique_ptr<ServerProcess> start_server() const;
    // Every seed account signed in and bound to a socket of its own.
    ::testing::AssertionResult enter_all(const ServerProcess& server, Players& players) const;
    // One account signed in and bound; null with the failure recorded when it could not enter.
    static std::unique_ptr<TablePlayer> enter(const ServerProcess& server, const Account& account);
    // Seats the players one after the other at the same table, asking for `stacks` (one per player).
    static ::testing::AssertionResult seat_all(Players& players, const Table& table,
                                               const std::vector<Chips>& stacks);
    // Each player plays the plans on a thread of its own; returns once every thread has ended, with
    // how each player's play ended.
    static std::vector<Ending> play_all(Players& players, const std::vector<HandPlan>& plans);
    static std::vector<Ending> resume_all(Players& players, const std::vector<HandPlan>& plans);
    static Chips total(const std::vector<Chips>& amounts);

    std::filesystem::path directory;
    std::filesystem::path seed_file;
};

} // namespace holdem::e2e
