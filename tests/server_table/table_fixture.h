/*
 * Wires a TablePlay to a FakeRoomHost and lets a test act as the clients. send() hands one seat's
 * packet to the table, the table's events are collected by the host, and the test reads them
 * there. The handshakes are sent for the seats in `seats`, so a test fills that list and seats the
 * players before it calls start_hand().
 */
#pragma once

// One table play on a fake room host with seeded shuffles and an injected clock (`host.clock`):
// seats, packets from them, and the chips everyone holds.

#include "server/engine/random_source.h"
#include "tests/server_table/fake_room_host.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace holdem::server::table::testing {

class TableFixture : public ::testing::Test {
protected:
    explicit TableFixture(RoomSettings room = cash_room(), TableSettings settings = instant_table())
        : host(std::move(room)), table(host, settings, shuffle, bot_random, recording_services()) {
        host.play = &table;
    }
    TableServices recording_services() {
        TableServices services;
        services.hand_finished = [this](const engine::Hand&, const std::map<int, SeatedPlayer>& players) {
            finished_hands.push_back(players);
        };
        return services;
    }

    // The stack is not taken out of the account: with the defaults a player owns 100,000 + 500,000
    // = 600,000.
    void seat(int seat_number, engine::Chips stack = 100000, engine::Chips account = 500000) {
        host.accounts[seat_number] = account;
        table.seat_player(SeatedPlayer{seat_number, "acc" + std::to_string(seat_number),
                                       "P" + std::to_string(seat_number), 1, stack});
    }
    void send(int seat_number, std::string_view event, const Json& payload = Json::object()) {
        table.handle_table_event(seat_number, event, payload);
    }
    void everyone(std::string_view event) {
        for (int s : seats)
            send(s, event);
    }
    // Seats, readies and runs the handshakes up to the first turn.
    void start_hand() {
        for (int s : seats)
            send(s, "Ready");
        everyone("Set Blind");
        everyone("CardSetting");
        everyone("GameStart");
        ASSERT_TRUE(table.hand());
    }
    // Call only while a hand is waiting for a turn.
    int to_act() const { return *table.hand()->to_act(); }
    engine::Chips total_chips() const {
        engine::Chips total = 0;
        for (const auto& [seat, money] : host.accounts)
            total += money;
        for (int s : seats)
            total += table.stack_of(s).value_or(0);
        // The pot of a complete hand is already in the stacks and would count twice.
        if (table.hand() && table.hand()->phase() != engine::Phase::Complete)
            total += table.hand()->pot_total();
        return total;
    }

    // Members are built in this order, and `table` is constructed from the two random sources and
    // the host, so they have to stay above it.
    engine::SeededRandom shuffle{42};
    engine::SeededRandom bot_random{43};
    FakeRoomHost host;
    TablePlay table;
    std::vector<int> seats;
    std::vector<std::map<int, SeatedPlayer>> finished_hands; // the players of each, as dealt
};

} // namespace holdem::server::table::testing
