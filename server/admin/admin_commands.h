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
//   help
// ACCOUNT is an account number or a login e-mail address.

#include "server/accounts/accounts.h"
#include "server/rooms/room_registry.h"
#include "server/session/dispatcher.h"
#include "server/session/game_control.h"
#include "server/session/outbox.h"
#include "server/util/clock.h"

#include <string>
#include <string_view>

namespace holdem::server {

struct AdminReply {
    bool ok = false;
    std::string text;
};

class AdminCommands {
public:
    AdminCommands(Accounts& accounts, RoomRegistry& rooms, Dispatcher& dispatcher, Outbox& outbox,
                  GameControl& control, const Clock& clock);

    AdminReply execute(std::string_view line);

private:
    std::optional<Account> find_account(std::string_view key);
    AdminReply send_mail(const Account& account, std::string_view text);

    Accounts& m_accounts;
    RoomRegistry& m_rooms;
    Dispatcher& m_dispatcher;
    Outbox& m_outbox;
    GameControl& m_control;
    const Clock& m_clock;
};

} // namespace holdem::server
