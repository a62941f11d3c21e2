#pragma once

// A hand on a shipped 6-seat scene: the hand start as holdem-server played it (test deck, bots),
// replayed through the scripted server; the tests go on with the server's events of the hand.
#include "client/table/controller/built_hooks.h"
#include "tests/support/scripted/recording.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {

// A table the recordings were played at, the joiner in seat 0 with one buy-in.
struct PlayedTable {
    const char* scene;
    int seats;
    const char* room;
    std::int64_t buy_in;
    std::int64_t blind;
};

inline constexpr PlayedTable six_seats{"V_Player_Match_6", 6, "Beginner6.3", 500000, 10000};
inline constexpr PlayedTable nine_seats{"V_Player_Match_9", 9, "Free9.2", 100000, 2000};

// Seat 0 (local, the button), 3, 4 (big blind) and 5 with 500,000 at 5,000/10,000.
struct PlayedHand : TableFixture {
    HoldemMainScript& start_hand(bool fast = false) {
        open_played_table(fast);
        server.play(recording("hand_start_6.json"));
        for (int i = 0; i < 600 && !server.finished(); ++i)
            frames();
        EXPECT_TRUE(server.finished()) << server.waiting_for();
        run_for(2);
        clear_sent();
        return *table;
    }

    // The recorded joiner at the shipped table, before its player list.
    HoldemMainScript& open_played_table(bool fast = false, const PlayedTable& at = six_seats) {
        data.User_Name = "DemoOne";
        data.User_Account_ID = "1";
        data.User_Character = 1;
        data.User_InGameChips = at.buy_in;
        data.Room_BuyIn = at.buy_in;
        data.Room_Blind = at.blind;
        data.Room_FastSpeed = fast;
        data.Room_MaxMember = at.seats;
        data.Room_Type = std::to_string(at.seats);
        data.Room_Index = 0;
        data.Room_ID = at.room;
        core::Scene* scene = scenes.load_scene(at.scene);
        EXPECT_NE(scene, nullptr);
        table = &open_table_screen(*scene, services(built_hooks()));
        return *table;
    }

    static test_support::Recording recording(const std::string& name) {
        std::string error;
        const auto found = test_support::load_recording(
            std::string(HOLDEM_SOURCE_DIR "/tests/table_screen/recordings/") + name, error);
        EXPECT_TRUE(found) << error;
        return found ? *found : test_support::Recording{};
    }

    // Every hook built so far; the others record their calls.
    TableHooks built_hooks() {
        TableHooks hooks = recording_hooks();
        TableHooks built = built_table_hooks();
        auto take = [](auto& mine, auto& made) {
            if (made)
                mine = std::move(made);
        };
        take(hooks.Betting, built.Betting);
        take(hooks.BettingTurn, built.BettingTurn);
        take(hooks.ACTION, built.ACTION);
        take(hooks.RankSetting, built.RankSetting);
        take(hooks.RoundEnd, built.RoundEnd);
        take(hooks.GameEnd, built.GameEnd);
        take(hooks.FoldEnd, built.FoldEnd);
        take(hooks.EndDataReset, built.EndDataReset);
        take(hooks.DisConnect, built.DisConnect);
        return hooks;
    }

    // A betting event of the hand: `actor` did `word` to a street total of `bet` with `behind`
    // left, the street's top is `top`, the pot `pot`, and `next` acts.
    void betting(int actor, const std::string& word, std::int64_t bet, std::int64_t behind, std::int64_t top,
                 std::int64_t pot, int next) {
        deliver("Betting", Json{{"playerbet", word},
                                {"PlayerIndex", actor},
                                {"user_betchip", bet},
                                {"TopMoney", top},
                                {"PlayerChip", behind},
                                {"TableChip", pot},
                                {"Index", next}});
        frames();
    }
    // Seat 5 calls the big blind; the local seat (the button) is next.
    void to_local_turn() { betting(5, "CALL", 10000, 490000, 10000, 25000, 0); }

    std::vector<Json> sent_payloads(std::string_view name) const {
        std::vector<Json> found;
        for (const auto& e : server.emitted)
            if (e.event == name)
                found.push_back(e.payload);
        return found;
    }
    // The "Betting" packets as (word, amount).
    std::vector<std::pair<std::string, std::int64_t>> bets() const {
        std::vector<std::pair<std::string, std::int64_t>> found;
        for (const Json& p : sent_payloads("Betting"))
            found.emplace_back(p.at("BettingType").get<std::string>(),
                               std::stoll(p.at("BettingMoney").get<std::string>()));
        return found;
    }
    std::vector<std::string> actions() const {
        std::vector<std::string> found;
        for (const Json& p : sent_payloads("ACTION"))
            found.push_back(p.at("ActionName").get<std::string>());
        return found;
    }
};

} // namespace holdem::table::testing
