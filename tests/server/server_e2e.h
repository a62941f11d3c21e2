#pragma once

// The real holdem-server on loopback with a fresh folder and two seed accounts per test.

#include "tests/server/test_client.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace holdem::server::testing {

struct SeedAccount {
    std::string email;
    std::string password;
    std::string name;
};

inline const SeedAccount first_account{"one@test.local", "first pass", "PlayerOne"};
inline const SeedAccount second_account{"two@test.local", "second pass", "PlayerTwo"};

class ServerE2E : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<test_support::ServerProcess> start_server(std::vector<std::string> extra = {}) const;

    // The "app_login" member of a sign-in answer (empty when none came).
    static Json sign_in(std::uint16_t web_port, const SeedAccount& account, const std::string& password);
    static Json sign_in(std::uint16_t web_port, const SeedAccount& account) {
        return sign_in(web_port, account, account.password);
    }
    // Signs in, connects and announces; false when any step failed.
    static bool enter(const test_support::ServerProcess& server, const SeedAccount& account,
                      RealtimeClient& client);

    std::filesystem::path directory;
    std::filesystem::path seed_file;
};

using SteadyClock = std::chrono::steady_clock;

inline std::chrono::milliseconds elapsed_since(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

} // namespace holdem::server::testing
