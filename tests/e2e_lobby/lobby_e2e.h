#pragma once

// What the lobby's end-to-end tests share: a real server on loopback in a folder of its own, the
// demo players, and reading the room list and signing in by clicks.
#include "tests/support/harness/headless_client.h"
#include "tests/support/harness/sign_in_by_clicks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace holdem::test_support::lobby_e2e {

namespace fs = std::filesystem;

inline constexpr std::string_view slots_path = "Canvas/HoldemPanel/RoomListPanel/holdemRoomList/Content/";

struct LobbyE2e : ::testing::Test {
    fs::path directory = fs::temp_directory_path() / ("holdem_e2e_lobby_" + std::to_string(getpid()));
    std::unique_ptr<ServerProcess> server;

    void SetUp() override {
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        restart_server();
    }
    // Stops the server if one runs and starts it again on the same database, on new ports.
    void restart_server(std::vector<std::string> extra_args = {}) {
        server.reset();
        server =
            std::make_unique<ServerProcess>(directory / "server", HOLDEM_SEED_FILE, std::move(extra_args));
        ASSERT_TRUE(server->listening()) << server->log_text();
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(directory);
    }
};

// One listed room as its slot shows it.
struct ListedRoom {
    std::string id;
    bool nine = false;
    bool locked = false;
};

inline std::vector<ListedRoom> listed(HeadlessClient& client) {
    std::vector<ListedRoom> rooms;
    for (int i = 0;; ++i) {
        const std::string slot = std::string(slots_path) + "RoomSlot_" + std::to_string(i) + "/";
        const NodeState id = client.state(slot + "RoomID");
        if (!id.exists)
            break;
        constexpr std::string_view prefix = "Room ID :";
        std::string text = id.label.value_or("");
        if (text.starts_with(prefix))
            text.erase(0, prefix.size());
        rooms.push_back(
            {text, client.state(slot + "NinePlayers").active, client.state(slot + "Lock").active});
    }
    return rooms;
}

// The rank's place in the rank table, from a room id such as "Junior9.3"; the rank table's buy-ins
// rise with it.
inline int rank_of(const std::string& room_id) {
    constexpr std::array ranks{"Free", "Beginner", "Junior", "Amature", "Expert", "Master", "Champion"};
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (room_id.starts_with(ranks[i]) && room_id.size() > std::string_view(ranks[i]).size() &&
            std::isdigit(static_cast<unsigned char>(room_id[std::string_view(ranks[i]).size()])))
            return static_cast<int>(i);
    return -1;
}

inline bool by_rank(const std::vector<ListedRoom>& rooms, bool ascending) {
    return std::is_sorted(rooms.begin(), rooms.end(), [&](const ListedRoom& x, const ListedRoom& y) {
        return ascending ? rank_of(x.id) < rank_of(y.id) : rank_of(x.id) > rank_of(y.id);
    });
}

inline ::testing::AssertionResult open_holdem_panel(HeadlessClient& client) {
    if (!client.click("HoldemButton"))
        return ::testing::AssertionFailure() << "the hold'em button took no click";
    if (!client.wait_for_node("Canvas/HoldemPanel", [](const NodeState& s) { return s.active; }))
        return ::testing::AssertionFailure() << "no hold'em panel\n" << client.log_text();
    if (!client.wait_until([&] { return !listed(client).empty(); }))
        return ::testing::AssertionFailure() << "no rooms listed\n" << client.log_text();
    return ::testing::AssertionSuccess();
}

// The slot that lists the room, by place; -1 when none does.
inline int place_of(const std::vector<ListedRoom>& rooms, const std::string& id) {
    const auto found =
        std::find_if(rooms.begin(), rooms.end(), [&](const ListedRoom& r) { return r.id == id; });
    return found == rooms.end() ? -1 : static_cast<int>(found - rooms.begin());
}

inline std::string slot_name(int place) {
    return std::string(slots_path) + "RoomSlot_" + std::to_string(place);
}

} // namespace holdem::test_support::lobby_e2e
