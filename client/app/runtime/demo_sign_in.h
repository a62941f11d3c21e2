#pragma once

// The headless program's sign-in with a demo account of the server's seed file, by the login
// screen's own controls, one frame at a time.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace holdem::account {
class LogIn;
}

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

// What a new player picks on its panels: --character=N (two clicks on its slot; without it, back)
// and --nickname=NAME (typed and applied once).
struct NewPlayerChoices {
    std::optional<std::string> character;
    std::optional<std::string> nickname;
};

enum class SignInState { Waiting, InLobby, Failed };

class DemoSignIn {
public:
    DemoSignIn(ClientRuntime& runtime, DemoAccount account, NewPlayerChoices choices = {})
        : m_runtime(runtime), m_account(std::move(account)), m_choices(std::move(choices)) {}

    // The frame's step, `now` seconds after start; InLobby from the frame the lobby is reached,
    // Failed once the login screen shows a panel or a failure notice.
    SignInState frame(double now);
    // What the sign-in is waiting for, for the give-up line.
    std::string waiting_for() const { return m_reason; }

private:
    // Failed when the new player's panels cannot be passed with the choices given.
    std::optional<SignInState> new_player_step(account::LogIn& login);

    ClientRuntime& m_runtime;
    DemoAccount m_account;
    NewPlayerChoices m_choices;
    bool m_character_chosen = false;
    bool m_nickname_applied = false;
    bool m_signed_in_clicked = false;
    bool m_told_lobby = false;
    std::string m_reason;
    double m_reason_since = 0;
    bool m_reason_told = false;
};

} // namespace holdem::app
