#pragma once

// Operator commands, one per line (standard input of holdem-server, or tests):
//   close-game | open-game
//   lock ACCOUNT | unlock ACCOUNT
//   require-verification ACCOUNT | clear-verification ACCOUNT
//   block-play ACCOUNT HOURS
//   close-room ROOM_ID | rooms
//   drop ACCOUNT | close-socket ACCOUNT
//   notice TEXT
//   mail ACCOUNT SUBJECT | BODY
//   news | news-add TITLE | TEXT | news-remove NUMBER
//   reward ACCOUNT KEY AMOUNT SUBJECT | BODY
//   advance-clock SECONDS (a test server only)
//   help
// ACCOUNT is an account number or a login e-mail address.

#include "server/accounts/accounts.h"
#include "server/lobby/lobby_services.h"
#include "server/rooms/room_registry.h"
#include "server/session/dispatcher.h"
#include "server/session/game_control.h"
#include "server/util/clock.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::server {

struct AdminReply {
    bool ok = false;
    std::string text;
};

// Moves the server's calendar clock forward; only a server in test mode has one.
using ClockMover = std::function<void(std::chrono::seconds)>;

class AdminCommands {
public:
    AdminCommands(Accounts& accounts, RoomRegistry& rooms, Dispatcher& dispatcher, GameControl& control,
                  const Clock& clock, LobbyServices& lobby, ClockMover move_clock = {});

    AdminReply execute(std::string_view line);

private:
    std::optional<Account> find_account(std::string_view key);
    AdminReply send_mail(const Account& account, std::string_view text);
    // The lobby's commands (admin_lobby_commands.cpp); nullopt for a command of another kind.
    std::optional<AdminReply> execute_lobby(std::string_view command, std::string_view rest);
    AdminReply add_news(std::string_view text);
    AdminReply deliver_reward(std::string_view text);
    AdminReply advance_clock(std::string_view seconds);

    Accounts& m_accounts;
    RoomRegistry& m_rooms;
    Dispatcher& m_dispatcher;
    GameControl& m_control;
    const Clock& m_clock;
    LobbyServices& m_lobby;
    ClockMover m_move_clock;
};

} // namespace holdem::server
