/*
 * Carries out one operator line and answers with a success flag and a text. Commands are matched
 * in stages: first those that need no account, then the lobby's, and last those whose next word
 * names an account. The work itself is done by the accounts, rooms, dispatcher, game control and
 * lobby services, which are held by reference and so must outlive this object.
 */
#include "server/admin/admin_commands.h"

#include "common/log.h"
#include "common/protocol/event_names.h"
#include "server/admin/command_words.h"
#include "server/session/payload.h"

namespace holdem::server {

namespace {

AdminReply ok(std::string text) {
    return {true, std::move(text)};
}
AdminReply failed(std::string text) {
    return {false, std::move(text)};
}

// Also appended to the answer for an unknown command. The list is kept by hand, so a new command
// has to be added here too.
constexpr const char* help_text =
    "commands: close-game, open-game, lock ACCOUNT, unlock ACCOUNT, "
    "require-verification ACCOUNT, clear-verification ACCOUNT, block-play ACCOUNT "
    "HOURS, close-room ROOM_ID, rooms, drop ACCOUNT, close-socket ACCOUNT, notice TEXT, "
    "mail ACCOUNT SUBJECT | BODY, news, news-add TITLE | TEXT, news-remove NUMBER, "
    "reward ACCOUNT KEY AMOUNT SUBJECT | BODY, advance-clock SECONDS (test mode)";

} // namespace

// The clock mover may be an empty function, which is its default. Calling an empty one throws
// std::bad_function_call, so code using it has to test it first.
AdminCommands::AdminCommands(Accounts& accounts, RoomRegistry& rooms, Dispatcher& dispatcher,
                             GameControl& control, const Clock& clock, LobbyServices& lobby,
                             ClockMover move_clock)
    : m_accounts(accounts), m_rooms(rooms), m_dispatcher(dispatcher), m_control(control), m_clock(clock),
      m_lobby(lobby), m_move_clock(std::move(move_clock)) {}

std::optional<Account> AdminCommands::find_account(std::string_view key) {
    // A key that parses as a number is looked up only as an account number; there is no second try
    // as an e-mail address.
    if (auto id = parse_decimal(key))
        return m_accounts.store().find_account(*id);
    return m_accounts.store().find_account_by_email(key);
}

AdminReply AdminCommands::execute(std::string_view line) {
    auto [command, rest] = first_word(line);
    // An empty command counts as success with an empty text, not as an unknown command.
    if (command.empty())
        return ok("");
    if (command == "help")
        return ok(help_text);
    if (command == "close-game" || command == "open-game") {
        // Both commands share this assignment: the comparison gives true for open-game and false
        // for close-game, so repeating a command changes nothing.
        m_control.open = command == "open-game";
        log_info(std::string("admin: game ") + (m_control.open ? "opened" : "closed"));
        return ok(m_control.open ? "game open" : "game closed");
    }
    if (command == "notice") {
        if (rest.empty())
            return failed("notice needs a text");
        m_dispatcher.broadcast_notice(std::string(rest));
        return ok("notice sent");
    }
    if (command == "rooms") {
        std::string list;
        for (const auto& id : m_rooms.room_ids())
            list += (list.empty() ? "" : " ") + id;
        return ok(list.empty() ? "no rooms" : list);
    }
    if (command == "close-room") {
        if (!m_rooms.close_room(std::string(rest)))
            return failed("no such room");
        return ok("room closed");
    }
    // The lobby gets its turn before the account lookup because the words after a command such as
    // news-add are not an account. An empty optional means the command is not one of its own, and
    // matching goes on.
    if (auto reply = execute_lobby(command, rest))
        return *reply;

    auto [account_key, argument] = first_word(rest);
    auto account = find_account(account_key);
    // The lookup runs before the command is known to exist, so a failed lookup has two possible
    // causes. Commands in this list get "no such account"; others get the help text. A new account
    // command must be added here, or a mistyped account would be reported as an unknown command.
    if (!account)
        return failed(command == "lock" || command == "unlock" || command == "require-verification" ||
                              command == "clear-verification" || command == "block-play" ||
                              command == "drop" || command == "close-socket" || command == "mail"
                          ? "no such account"
                          : "unknown command; " + std::string(help_text));
    auto& store = m_accounts.store();
    auto id_text = std::to_string(account->id);
    if (command == "lock") {
        m_accounts.set_locked(account->id, true);
        log_info("admin: account " + id_text + " locked");
        return ok("account locked");
    }
    if (command == "unlock") {
        m_accounts.set_locked(account->id, false);
        return ok("account unlocked");
    }
    if (command == "require-verification" || command == "clear-verification") {
        store.set_verification_required(account->id, command == "require-verification");
        return ok(command == "require-verification" ? "verification required" : "verification cleared");
    }
    if (command == "block-play") {
        auto hours = parse_decimal(argument);
        // The upper bound is 8760 hours, one year of 365 days, which also keeps the multiplication
        // by 3600 below small.
        if (!hours || *hours < 0 || *hours > 24 * 365)
            return failed("block-play needs a number of hours");
        const auto now = m_clock.unix_seconds();
        // Zero hours stores an empty block, which lifts a running one. Otherwise the block starts
        // now: 2 hours end at now + 7200 seconds.
        store.set_play_block(account->id, *hours == 0 ? PlayBlock{} : PlayBlock{now, now + *hours * 3600});
        // The block is stored before the account is taken out of its room; lifting a block leaves
        // the rooms untouched.
        if (*hours > 0)
            m_rooms.leave(account->id);
        return ok(*hours == 0 ? "play unblocked" : "play blocked");
    }
    if (command == "mail")
        return send_mail(*account, argument);
    // Unlike drop, this revokes no session.
    if (command == "close-socket") {
        if (!m_dispatcher.close_socket(account->id))
            return failed("no socket");
        return ok("socket closed");
    }
    if (command == "drop") {
        // The socket result only chooses the wording of the answer. Sessions are revoked either
        // way, so drop also works on an account that has no socket.
        bool had_socket = m_dispatcher.drop_account(account->id);
        m_accounts.revoke_sessions(account->id);
        return ok(had_socket ? "dropped" : "no socket; sessions revoked");
    }
    // Reached when the word after an unknown command happens to name an existing account.
    return failed("unknown command; " + std::string(help_text));
}

// "SUBJECT | BODY" (the body may be left out). The account's lobby, when it is signed in, is told
// at once so that it shows the new-mail badge.
AdminReply AdminCommands::send_mail(const Account& account, std::string_view text) {
    const auto [subject, body] = split_at_bar(text);
    if (subject.empty())
        return failed("mail needs a subject");
    // The mail is stored before the lobby is told, so a failure to store it sends no event.
    const auto number = m_accounts.store().add_mail(
        m_lobby.mail.operator_mail(account.id, std::string(subject), std::string(body)));
    if (!number)
        return failed("the mail could not be stored");
    // The log gets the mail's number and account, but not its subject or body.
    log_info("admin: mail " + std::to_string(*number) + " put in the box of account " +
             std::to_string(account.id));
    m_dispatcher.tell(account.id, protocol::event::SendMessage,
                      {{"Name", m_lobby.mail.rules().operator_sender_name}});
    return ok("mail sent");
}

} // namespace holdem::server
