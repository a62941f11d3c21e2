/*
 * Plays TablePlay against a fake room host with fixed seeds and a clock the tests step by hand.
 * The first test keeps its own record of who sits where, throws random client actions at the table
 * and compares the sum of accounts, stacks and live pot with the starting sum after each step. The
 * second seats one scripted person among bots and counts hands, bot seats and addressed events. In
 * both, the host gets its pointer to the table before anyone is seated.
 */
#include "fake_room_host.h"
#include "server/engine/random_source.h"

#include <gtest/gtest.h>

namespace holdem::server::table {
namespace {

using namespace engine;

using namespace std::chrono_literals;
using testing::betting;
using testing::FakeRoomHost;
using testing::packet;

// Random clients: any packet from any seat at any time, time-outs, drops, rejoins and leaves.
// Chips never appear or vanish, and every hand ends.
TEST(TableProperty, RandomClientsNeverCreateOrLoseChips) {
    // One stream makes the client choices for all 40 tables, so adding or removing a draw changes
    // the steps that follow, on later tables too.
    SeededRandom random(5150);
    for (int table_number = 0; table_number < 40; ++table_number) {
        // The settings repeat every six tables: table 0 is six-seated and fast with an ante, table
        // 3 is nine-seated and slow with an ante.
        RoomSettings room = testing::cash_room(table_number % 2 ? 9 : 6);
        room.ante = table_number % 3 == 0;
        room.fast = table_number % 2 == 0;
        FakeRoomHost host(room);
        // Cards and bots have streams of their own, seeded per table, so the number of client
        // draws does not alter these seeds.
        SeededRandom shuffle(table_number), bots(table_number + 1000);
        TableSettings settings = testing::instant_table();
        settings.timing.handshake_bound = 2s;
        settings.timing.ready_bound = 3s;
        TablePlay table(host, settings, shuffle, bots);
        host.play = &table;

        std::map<int, bool> seated;
        auto sit = [&](int seat) {
            // The stack is the amount the host returns, not the buy-in asked for; the total holds
            // only if the account was reduced by exactly that much.
            const Chips stack = host.take_from_account(seat, room.buy_in);
            table.seat_player(
                SeatedPlayer{seat, "a" + std::to_string(seat), "N" + std::to_string(seat), 0, stack});
            seated[seat] = true;
        };
        // With six seats below(5) gives 0 to 4, so 2 to 6 players start; the other seats can fill
        // later.
        const int players = 2 + static_cast<int>(random.below(room.max_member - 1));
        for (int seat = 0; seat < room.max_member; ++seat)
            host.accounts[seat] = 1'000'000;
        for (int seat = 0; seat < players; ++seat)
            sit(seat);

        // The pot counts only until the hand is Complete. By then its chips are back in the
        // stacks, and adding it would count them twice. A seat for which the table reports no
        // stack adds nothing.
        auto total = [&] {
            Chips sum = 0;
            for (const auto& [seat, money] : host.accounts)
                sum += money;
            for (const auto& [seat, present] : seated)
                if (present)
                    sum += table.stack_of(seat).value_or(0);
            if (table.hand() && table.hand()->phase() != Phase::Complete)
                sum += table.hand()->pot_total();
            return sum;
        };
        const Chips start = total();

        static const char* handshakes[] = {"Ready",          "Set Blind",  "CardSetting",
                                           "GameStart",      "RoundStart", "RankView",
                                           "RoomTableClear", "PlayerList", "TimerOFF"};
        static const char* words[] = {"FOLD", "CHECK", "CALL", "BET", "RAISE", "ALLIN", "JUNK"};
        // For an occupied seat `what` works as a percentage: 35 handshakes, 45 bets, 10 clock
        // steps, 4 socket changes, 2 leaves, 2 participation changes and 2 rebuys. An empty seat
        // is filled on 5 in 100 and otherwise the step does nothing.
        for (int step = 0; step < 6000; ++step) {
            const int seat = static_cast<int>(random.below(room.max_member));
            const std::uint32_t what = random.below(100);
            if (!seated[seat]) {
                if (what < 5)
                    sit(seat);
            } else if (what < 35) {
                table.handle_table_event(seat, handshakes[random.below(9)], Json::object());
            } else if (what < 80) {
                // Mostly the seat to act, sometimes anyone.
                const Hand* hand = table.hand();
                const int actor = hand && hand->to_act() && random.below(4) ? *hand->to_act() : seat;
                // The amount is 0 to 3 big blinds, and one time in five up to 399,999 more. It is
                // drawn without regard to the word, so many bets do not fit the rules.
                const Chips money = static_cast<Chips>(random.below(4)) * room.big_blind +
                                    (random.below(5) == 0 ? static_cast<Chips>(random.below(400000)) : 0);
                table.handle_table_event(actor, "Betting", betting(words[random.below(7)], money));
            } else if (what < 90) {
                // A step can reach 15.999 seconds, well past the 2 and 3 second bounds set above,
                // so time-outs mix with the packets.
                host.clock += std::chrono::milliseconds(random.below(16000));
                table.advance(host.clock);
            } else if (what < 94) {
                table.socket_changed(seat,
                                     random.below(2) ? SocketState::Connected : SocketState::Disconnected);
            } else if (what < 96) {
                // The returned stack goes back to the account. Chips already bet must still show
                // in the pot, or the next check fails.
                host.accounts[seat] += table.unseat_player(seat).stack;
                seated[seat] = false;
            } else if (what < 98) {
                table.handle_table_event(
                    seat, "Change_ParticipationType",
                    packet({{"Participation", random.below(2) ? "SitOut" : "Participation"}}));
            } else {
                table.handle_table_event(seat, "RebuyCheck", Json::object());
                table.handle_table_event(seat, "RebuyComplete",
                                         packet({{"Money", std::to_string(random.below(500000))}}));
            }
            ASSERT_EQ(total(), start) << "table " << table_number << " step " << step;
        }
        // Nobody plays any more: every hand still finishes by the clock alone.
        for (int tick = 0; tick < 200 && table.hand(); ++tick) {
            // Five seconds is longer than both bounds set above, and 200 ticks allow 1,000 seconds
            // for the last hand to end.
            host.clock += 5s;
            table.advance(host.clock);
        }
        EXPECT_EQ(table.hand(), nullptr) << "a hand waited for ever, table " << table_number;
        // Without this the test could pass on a table that never played a hand.
        EXPECT_GT(table.hands_played(), 0);
        ASSERT_EQ(total(), start);
    }
}

// With one person and bots, hands keep coming; the person only answers as a client would.
TEST(TableBots, BotsFillTheTableAndPlayWholeHands) {
    RoomSettings room = testing::cash_room(9);
    FakeRoomHost host(room);
    SeededRandom shuffle(1), bots(2);
    TableSettings settings = testing::instant_table();
    settings.bots = 8;
    TablePlay table(host, settings, shuffle, bots);
    host.play = &table;
    // The account is empty, so the person has only the 100,000 chips seated below.
    host.accounts[0] = 0;
    table.seat_player(SeatedPlayer{0, "me", "Me", 0, 100000});
    int bot_seats = 0;
    for (int seat = 1; seat < 9; ++seat)
        bot_seats += table.is_bot(seat);
    EXPECT_EQ(bot_seats, 8);

    // The cap is 5,000 ticks of 100 ms, or 500 seconds of table time, so a stalled table fails the
    // count below instead of looping for ever.
    for (int tick = 0; tick < 5000 && table.hands_played() < 30; ++tick) {
        // These go out on each tick whatever the table is waiting for, so it has to tolerate the
        // ones that come at the wrong moment.
        for (const char* e : {"Ready", "Set Blind", "CardSetting", "GameStart", "RoundStart"})
            table.handle_table_event(0, e, Json::object());
        // The person checks when it can and folds otherwise, so it never busts.
        if (table.hand() && table.hand()->to_act() == 0)
            table.handle_table_event(
                0, "Betting", betting(table.hand()->to_call(0) == 0 ? "CHECK" : "FOLD", table.hand()->top()));
        host.clock += 100ms;
        table.advance(host.clock);
    }
    EXPECT_GE(table.hands_played(), 30);
    // Bots never receive anything addressed to them: their seats have no socket.
    for (const auto& e : host.events)
        if (e.to == testing::SentEvent::To::Seat) {
            EXPECT_EQ(e.seat, 0) << e.name;
        }

    // Per-rank counts override the default.
    {
        FakeRoomHost other(testing::cash_room(6));
        TableSettings per_rank = testing::instant_table();
        per_rank.bots = 5;
        // This count must win over the 5 above, although five seats are open beside the person.
        per_rank.bots_by_rank["Free"] = 2;
        TablePlay free_table(other, per_rank, shuffle, bots);
        other.play = &free_table;
        free_table.seat_player(SeatedPlayer{0, "me", "Me", 0, 100000});
        int count = 0;
        for (int seat = 1; seat < 6; ++seat)
            count += free_table.is_bot(seat);
        EXPECT_EQ(count, 2);
    }

    // A person taking a bot's seat sends the bot away.
    host.accounts[3] = 100000;
    table.seat_player(SeatedPlayer{3, "you", "You", 0, 100000});
    EXPECT_FALSE(table.is_bot(3));
}

} // namespace
} // namespace holdem::server::table
