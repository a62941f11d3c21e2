// Sign-ins against the real server: wrong passwords harm nobody's session, and password hashing
// keeps off the thread every table runs on.

#include "tests/server/server_e2e.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>

namespace holdem::server::testing {
namespace {

using namespace std::chrono_literals;

Json join_request(const std::string& account_id, const std::string& name) {
    return {{"AccountID", account_id}, {"CharacterID", "1"}, {"Type", "6"},       {"MaxMember", "6"},
            {"RoomRank", "Free"},      {"Blind", "2000"},    {"BuyIn", "100000"}, {"Name", name},
            {"Money", "100000"},       {"Fast", "True"},     {"IsAnte", "False"}};
}

class SignIns : public ServerE2E {};

TEST_F(SignIns, WrongPasswordsLeaveTheOwnerSeatedAndTheRightOneWorksAfterTheBackOff) {
    auto server = start_server({"--sign-in-backoff", "300"});
    ASSERT_TRUE(server->listening()) << server->log_text();
    auto owner_login = sign_in(server->web_port, first_account);
    const auto owner_id = owner_login.value("Holdem_Account_ID", "");
    RealtimeClient owner;
    ASSERT_TRUE(owner.connect(server->realtime_port));
    owner.emit(
        "USER_CONNECT",
        {{"AccountID", owner_id}, {"Name", first_account.name}, {"Token", owner_login.value("Token", "")}});
    ASSERT_TRUE(owner.next_named("USER_CONNECT"));
    owner.emit("Join OR Creat", join_request(owner_id, first_account.name));
    ASSERT_EQ(owner.next_named("Join OR Creat")->payload.value("User_Chips", 0), 100'000);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sign_in(server->web_port, first_account, "guess " + std::to_string(i))["retCode"], -6) << i;
    EXPECT_EQ(sign_in(server->web_port, first_account, "guess 5")["retCode"], -10) << "held back for a while";

    // The owner still sits at the table with the stack on it, on the same socket.
    owner.emit("Money Check", {{"Name", first_account.name}, {"AccountID", owner_id}});
    auto money = owner.next_named("Money Check");
    ASSERT_TRUE(money) << "the owner's socket was closed";
    EXPECT_EQ(money->payload["Money"], 5'000'000 - 100'000) << "the stack was not paid back: still seated";
    owner.emit("RoomsInfo", {{"Type", "0"}, {"MaxMember", "6"}});
    EXPECT_EQ(owner.next_named("RoomsInfo")->payload["Counts"][0], 1);
    EXPECT_EQ(http_post(server->web_port, "Login/CheckDualLogin.php",
                        {{"email", first_account.email},
                         {"loginCount", std::to_string(owner_login.value("LoginTemp", 0))}},
                        owner_login.value("Token", ""))
                  .json()["CheckDualLogin"]["retCode"],
              1)
        << "the owner's session is live";

    const auto deadline = SteadyClock::now() + 10s;
    Json answer;
    do {
        answer = sign_in(server->web_port, first_account);
    } while (answer.value("retCode", 0) == -10 && SteadyClock::now() < deadline);
    EXPECT_EQ(answer["retCode"], 1) << "the back-off ran out";
}

// AddressSanitizer keeps freed memory in a quarantine; for the 64 MiB each Argon2id check allocates
// and frees, that bookkeeping stalls the whole sanitized process, which the shipped server does not
// do. The server started here runs without it.
class WithoutAsanQuarantine {
public:
    WithoutAsanQuarantine() {
        const char* options = std::getenv("ASAN_OPTIONS");
        if (options)
            m_previous = options;
        ::setenv("ASAN_OPTIONS", (m_previous.value_or("") + ":quarantine_size_mb=0").c_str(), 1);
    }
    ~WithoutAsanQuarantine() {
        if (m_previous)
            ::setenv("ASAN_OPTIONS", m_previous->c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }

private:
    std::optional<std::string> m_previous;
};

TEST_F(SignIns, AHundredSignInsInFlightLeaveTheLobbyAnsweringAtOnce) {
    // Real Argon2id costs and no per-minute limits, so that every sign-in is a hash to compute.
    std::unique_ptr<test_support::ServerProcess> server;
    {
        WithoutAsanQuarantine options;
        server = start_server({"--password-hash-cost", "interactive", "--sign-ins-per-minute-per-address",
                               "1000000", "--sign-ins-per-minute-per-account", "1000000"});
    }
    ASSERT_TRUE(server->listening()) << server->log_text();
    RealtimeClient lobby;
    ASSERT_TRUE(enter(*server, first_account, lobby));

    std::atomic<bool> stop{false};
    std::atomic<int> signed_in{0};
    std::vector<std::thread> signers;
    for (int i = 0; i < 100; ++i)
        signers.emplace_back([&] {
            while (!stop)
                if (sign_in(server->web_port, second_account).value("retCode", 0) == 1)
                    ++signed_in;
        });

    // Measure once the sign-ins are on their way: the first has been answered.
    const auto settle_limit = SteadyClock::now() + 30s;
    while (signed_in == 0 && SteadyClock::now() < settle_limit)
        std::this_thread::sleep_for(5ms);
    const int signed_before_watch = signed_in;
    const auto watch_end = SteadyClock::now() + 3s;
    std::vector<std::chrono::milliseconds> round_trips;
    while (SteadyClock::now() < watch_end) {
        const auto start = SteadyClock::now();
        lobby.emit("RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
        if (!lobby.next_named("RoomsInfo"))
            break;
        round_trips.push_back(elapsed_since(start));
        std::this_thread::sleep_until(start + 20ms); // well within the packets a connection may send
    }
    const int signed_while_watched = signed_in - signed_before_watch;
    stop = true;
    for (auto& signer : signers)
        signer.join();

    ASSERT_GT(round_trips.size(), 50u);
    // How many hashes finish in the window depends on the machine; that some do shows the lobby
    // was answering while they ran.
    EXPECT_GT(signed_while_watched, 0) << "no sign-in finished while the lobby was watched";
    // A hash on the lobby's thread would queue each round trip behind hundreds of milliseconds of
    // work; the median stays well clear of that even on a loaded test machine.
    auto sorted = round_trips;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LE(sorted[sorted.size() / 2], 250ms) << "slowest " << sorted.back().count() << " ms";
}

} // namespace
} // namespace holdem::server::testing
