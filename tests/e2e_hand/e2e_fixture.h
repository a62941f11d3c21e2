#pragma once

// A fresh database folder and seed accounts per test, the real server started on it, and players
// signed in, seated at one table and playing on their own threads.

#include "tests/e2e_hand/table_player.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace holdem::e2e {

using test_support::ServerProcess;
using Players = std::vector<std::unique_ptr<TablePlayer>>;

const std::vector<Account>& seed_accounts();

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server on this test's folder, with bots off so that only accounts hold chips.
    std::unique_ptr<ServerProcess> start_server() const;
    // Every seed account signed in and bound to a socket of its own.
    ::testing::AssertionResult enter_all(const ServerProcess& server, Players& players) const;
    // Seats the players one after the other at the same table, asking for `stacks` (one per player).
    static ::testing::AssertionResult seat_all(Players& players, const Table& table,
                                               const std::vector<Chips>& stacks);
    // Each player plays the plans on a thread of its own; returns once every thread has ended.
    static void play_all(Players& players, const std::vector<HandPlan>& plans);
    static Chips total(const std::vector<Chips>& amounts);

    std::filesystem::path directory;
    std::filesystem::path seed_file;
};

} // namespace holdem::e2e
