#pragma once

// The headless program's sign-in with a demo account of the server's seed file, by the login
// screen's own controls, one frame at a time.

#include <optional>
#include <string>
#include <string_view>

namespace holdem::app {

class ClientRuntime;

struct DemoAccount {
    std::string email;
    std::string password;
};

// The account named `wanted` (the first when empty) of the seed file; none when absent.
std::optional<DemoAccount> read_demo_account(const std::string& seed_file, const std::string& wanted);

// Writes a line of the headless program's own ("[client] ...").
void say(std::string_view line);

enum class SignInState { Waiting, InLobby, Failed };

class DemoSignIn {
public:
    DemoSignIn(ClientRuntime& runtime, DemoAccount account)
        : m_runtime(runtime), m_account(std::move(account)) {}

    // The frame's step, `now` seconds after start; InLobby from the frame the lobby is reached,
    // Failed once the login screen shows a panel or a failure notice.
    SignInState frame(double now);
    // What the sign-in is waiting for, for the give-up line.
    std::string waiting_for() const { return m_reason; }

private:
    ClientRuntime& m_runtime;
    DemoAccount m_account;
    bool m_signed_in_clicked = false;
    bool m_told_lobby = false;
    std::string m_reason;
    double m_reason_since = 0;
    bool m_reason_told = false;
};

} // namespace holdem::app
