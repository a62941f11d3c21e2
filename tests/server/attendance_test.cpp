// The attendance board's days, cells and rewards, and a claim paid once however it is repeated.

#include "server/lobby/attendance.h"
#include "tests/server/lobby_test_kit.h"

#include <thread>

namespace holdem::server::testing {
namespace {

using namespace std::chrono_literals;
namespace path = protocol::path;

// Indexed by cell, 0 to 6. The board and store tests hand this table in, while the day-by-day test
// compares it with what the lobby itself pays, so the two must hold the same figures.
const std::vector<std::int64_t> rewards = {10000, 20000, 30000, 50000, 70000, 100000, 200000};

class Attendance : public LobbyWeb {
protected:
    // Signs in again (the sign-in answer tells today's state) and keeps the new token.
    std::pair<int, int> signed_in_today(DemoAccount& account) {
        const Json answer = sign_in(account);
        // A new sign-in revokes the token before it, so a claim made with the old one would be
        // refused.
        account.token = answer.value("Token", "");
        // The -9 stands for a missing field and matches no expectation below, so an absent member
        // fails the test instead of passing for 0.
        return {answer.value("Attendance", -9), answer.value("Attendance_Count", -9)};
    }
    Json claim(const DemoAccount& account) {
        return call(account, path::ProcessAttendance, {{"uuid", uuid_of(account)}});
    }
};

TEST_F(Attendance, EachDayPaysTheNextCellOnceAndTheBoardRunsInCycles) {
    auto player = logic.add_account("Player", 0);
    std::int64_t paid = 0;
    // Nine days run past the seven cells: days 7 and 8 use cells 0 and 1 again, for 480,000 +
    // 30,000 = 510,000 in all.
    for (int day = 0; day < 9; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const int cell = day % 7;
        EXPECT_EQ(signed_in_today(player), std::make_pair(1, cell)) << "today unclaimed";
        EXPECT_EQ(claim(player), (Json{{"retCode", 1}, {"Reward", rewards[cell]}}));
        paid += rewards[cell];
        EXPECT_EQ(claim(player), (Json{{"retCode", -1}})) << "a second claim that day";
        // Read after the refused claim, so a second payment would show here as well as in the
        // answer.
        EXPECT_EQ(logic.money_of(player), paid);
        EXPECT_EQ(signed_in_today(player), std::make_pair(0, cell)) << "claimed: no board";
        // A full day lands on the same time of the next calendar day, whatever the hour or zone.
        logic.clock.advance(24h);
    }
}

TEST_F(Attendance, AClaimNamingAnotherAccountPaysNobody) {
    auto player = logic.signed_in("Player", 0);
    auto other = logic.add_account("Other", 0);
    EXPECT_EQ(call(player, path::ProcessAttendance, {{"uuid", uuid_of(other)}}), (Json{{"retCode", -403}}));
    EXPECT_EQ(call_with(std::nullopt, path::ProcessAttendance, {{"uuid", uuid_of(player)}}),
              (Json{{"retCode", -401}}));
    // Both accounts start at 0, so a zero sum shows that neither was paid.
    EXPECT_EQ(logic.money_of(player) + logic.money_of(other), 0);
    EXPECT_EQ(claim(player)["retCode"], 1) << "the own claim still stands";
}

// Days are the server's calendar days in its time zone: the same two minutes cross midnight in
// one zone and not in another.
TEST_F(Attendance, DaysTurnAtMidnightInTheServersZone) {
    const struct {
        const char* zone;
        UtcOffset offset;
        bool new_day;
    } cases[] = {{"UTC", {0}, false}, {"+09:00", {9 * 60}, true}, {"-08:00", {-8 * 60}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // The store is shared by the cases, so each needs an account with no claim of its own yet.
        const auto player = logic.add_account(std::string("Player") + c.zone, 0);
        ManualClock clock;
        // 14:59 UTC: 23:59 in +09:00.
        clock.advance(6h + 59min);
        AttendanceBoard board(*logic.store, clock, c.offset, rewards);
        EXPECT_EQ(board.claim(player.id)["retCode"], 1);
        clock.advance(2min);
        EXPECT_EQ(board.today(player.id).claimable, c.new_day);
    }
}

// Claims racing from two store connections on one database pay exactly once.
TEST(AttendanceRace, ConcurrentClaimsOfOneDayPayOnce) {
    // The racing connections must open one shared database, hence a file; the process id keeps
    // parallel test runs apart.
    const auto file =
        std::filesystem::temp_directory_path() / ("holdem_claims_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    AccountId id = 0;
    {
        auto store = open_sqlite_store(file.string());
        NewAccount account;
        account.email = "racer@test.local";
        account.password_hash = "hash";
        id = *store->create_account(account);
    }
    constexpr int claimers = 8;
    std::vector<std::unique_ptr<Store>> stores;
    for (int i = 0; i < claimers; ++i)
        stores.push_back(open_sqlite_store(file.string()));
    std::atomic<int> claimed{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    // Each thread gets its own store pointer by value, because the loop variable moves on before
    // the thread may read it.
    for (auto& store : stores)
        threads.emplace_back([&, s = store.get()] {
            const auto outcome = s->claim_attendance(id, "2027-01-15", rewards).outcome;
            (outcome == ClaimOutcome::Claimed ? claimed : refused)++;
        });
    // Joining first makes both counts final and ends the use of every store before they are
    // closed.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(refused, claimers - 1);
    EXPECT_EQ(stores[0]->find_account(id)->money, rewards[0]);
    // The connections are closed before the database and SQLite's two side files are removed.
    stores.clear();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

} // namespace
} // namespace holdem::server::testing
