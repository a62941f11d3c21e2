/*
 * Prepares the folder, seed accounts and client sign-in that the end-to-end tests share. Before
 * each test a new folder receives the seed file, start_server() hands both to a server process,
 * and the folder is deleted afterwards. A client first signs in over HTTP, then uses the returned
 * account id and token to announce itself on the realtime port.
 */
#include "tests/server/server_e2e.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace holdem::server::testing {

void ServerE2E::SetUp() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests contain slashes, which would otherwise turn into nested
    // folders.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id and test name keep test runs that happen at the same time in separate
    // folders.
    directory = std::filesystem::temp_directory_path() /
                ("holdem_server_e2e_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    seed_file = directory / "seed.json";
    Json seed = Json::array();
    for (const auto* account : {&first_account, &second_account})
        seed.push_back({{"email", account->email},
                        {"password", account->password},
                        {"player_name", account->name},
                        {"money", 5'000'000}});
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // server reads it.
    std::ofstream(seed_file) << seed.dump();
}

void ServerE2E::TearDown() {
    std::filesystem::remove_all(directory);
}

std::unique_ptr<test_support::ServerProcess> ServerE2E::start_server(std::vector<std::string> extra) const {
    return std::make_unique<test_support::ServerProcess>(directory, seed_file, std::move(extra));
}

Json ServerE2E::sign_in(std::uint16_t web_port, const SeedAccount& account, const std::string& password) {
    auto answer =
        http_post(web_port, "Login/AppLogin.php", {{"email", account.email}, {"password", password}});
    auto json = answer.json();
    return json.is_object() && json["app_login"].is_object() ? json["app_login"] : Json::object();
}

bool ServerE2E::enter(const test_support::ServerProcess& server, const SeedAccount& account,
                      RealtimeClient& client) {
    auto login = sign_in(server.web_port, account);
    // The web answer spells its code "retCode" and the realtime one "RetCode"; 1 means success in
    // both, and a missing code counts as failure.
    if (!login.is_object() || login.value("retCode", 0) != 1)
        return false;
    if (!client.connect(server.realtime_port))
        return false;
    client.emit("USER_CONNECT", {{"AccountID", login.value("Holdem_Account_ID", "")},
                                 {"Name", account.name},
                                 {"Token", login.value("Token", "")}});
    auto answer = client.next_named("USER_CONNECT");
    return answer && answer->payload.value("RetCode", 0) == 1;
}

} // namespace holdem::server::testing
