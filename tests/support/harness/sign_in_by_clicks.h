#pragma once

// The demo players of server/seed/demo_accounts.json, and the login screen as a player uses it.
#include "tests/support/harness/headless_client.h"

#include <gtest/gtest.h>

namespace holdem::test_support {

struct Player {
    const char* email;
    const char* password;
    const char* name;
};

inline constexpr Player player_a{"demo1@holdem.local", "demo-one-table", "DemoOne"};
inline constexpr Player player_b{"demo2@holdem.local", "demo-two-table", "DemoTwo"};

// Waits until the server has accepted the client's version, types, clicks and waits for the lobby
// of the client's layout.
inline ::testing::AssertionResult sign_in(HeadlessClient& client, const Player& player,
                                          const std::string& lobby = "V_Lobby") {
    if (!client.wait_until([&] { return client.data().value("Version_Check", false); }))
        return ::testing::AssertionFailure() << player.name << ": no version answer\n" << client.log_text();
    if (!client.type("InputID", player.email) || !client.type("InputPassword", player.password) ||
        !client.click("LoginButton"))
        return ::testing::AssertionFailure() << player.name << ": the login screen took no input";
    if (!client.wait_for_scene(lobby) ||
        !client.wait_until([&] { return client.data().value("Node_Connection", false); }))
        return ::testing::AssertionFailure()
               << player.name << ": not in the lobby, in " << client.scene() << "\n"
               << client.log_text();
    return ::testing::AssertionSuccess();
}

} // namespace holdem::test_support
