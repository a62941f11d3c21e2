#include "server/admin/admin_commands.h"

#include "common/log.h"
#include "common/protocol/event_names.h"
#include "common/trim.h"
#include "server/session/payload.h"

namespace holdem::server {

namespace {

// Splits off the first word. Blanks go from both ends, the line end from the end only.
std::pair<std::string_view, std::string_view> first_word(std::string_view text) {
    text = trim_back(trim_front(text, spaces_and_tabs), line_whitespace);
    auto space = text.find(' ');
    if (space == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, space),
            trim_back(trim_front(text.substr(space + 1), spaces_and_tabs), line_whitespace)};
}

AdminReply ok(std::string text) {
    return {true, std::move(text)};
}
AdminReply failed(std::string text) {
    return {false, std::move(text)};
}

constexpr const char* help_text =
    "commands: close-game, open-game, lock ACCOUNT, unlock ACCOUNT, "
    "require-verification ACCOUNT, clear-verification ACCOUNT, block-play ACCOUNT "
    "HOURS, close-room ROOM_ID, rooms, drop ACCOUNT, close-socket ACCOUNT, notice TEXT, "
    "mail ACCOUNT SUBJECT | BODY";

// Who the operator's mail comes from, and how long it stays in the box.
constexpr const char* operator_sender_name = "Operator";
constexpr std::int64_t operator_mail_lifetime_seconds = 30 * 24 * 3600;

std::string_view trimmed(std::string_view text) {
    return trim_back(trim_front(text, spaces_and_tabs), spaces_and_tabs);
}

} // namespace

AdminCommands::AdminCommands(Accounts& accounts, RoomRegistry& rooms, Dispatcher& dispatcher, Outbox& outbox,
                             GameControl& control, const Clock& clock)
    : m_accounts(accounts), m_rooms(rooms), m_dispatcher(dispatcher), m_outbox(outbox), m_control(control),
      m_clock(clock) {}

std::optional<Account> AdminCommands::find_account(std::string_view key) {
    if (auto id = parse_decimal(key))
        return m_accounts.store().find_account(*id);
    return m_accounts.store().find_account_by_email(key);
}

AdminReply AdminCommands::execute(std::string_view line) {
    auto [command, rest] = first_word(line);
    if (command.empty())
        return ok("");
    if (command == "help")
        return ok(help_text);
    if (command == "close-game" || command == "open-game") {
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

    auto [account_key, argument] = first_word(rest);
    auto account = find_account(account_key);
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
        if (!hours || *hours < 0 || *hours > 24 * 365)
            return failed("block-play needs a number of hours");
        const auto now = m_clock.unix_seconds();
        store.set_play_block(account->id, *hours == 0 ? PlayBlock{} : PlayBlock{now, now + *hours * 3600});
        if (*hours > 0)
            m_rooms.leave(account->id);
        return ok(*hours == 0 ? "play unblocked" : "play blocked");
    }
    if (command == "mail")
        return send_mail(*account, argument);
    if (command == "close-socket") {
        if (!m_dispatcher.close_socket(account->id))
            return failed("no socket");
        return ok("socket closed");
    }
    if (command == "drop") {
        bool had_socket = m_dispatcher.drop_account(account->id);
        m_accounts.revoke_sessions(account->id);
        return ok(had_socket ? "dropped" : "no socket; sessions revoked");
    }
    return failed("unknown command; " + std::string(help_text));
}

// "SUBJECT | BODY" (the body may be left out). The account's lobby, when it is signed in, is told
// at once so that it shows the new-mail badge.
AdminReply AdminCommands::send_mail(const Account& account, std::string_view text) {
    const auto bar = text.find('|');
    const auto subject = trimmed(text.substr(0, bar));
    const auto body = bar == std::string_view::npos ? std::string_view{} : trimmed(text.substr(bar + 1));
    if (subject.empty())
        return failed("mail needs a subject");
    const auto now = m_clock.unix_seconds();
    Mail mail;
    mail.recipient = account.id;
    mail.sender_name = operator_sender_name;
    mail.subject = std::string(subject);
    mail.body = std::string(body);
    mail.sent_at = now;
    mail.expires_at = now + operator_mail_lifetime_seconds;
    const auto number = m_accounts.store().add_mail(mail);
    if (!number)
        return failed("the mail could not be stored");
    log_info("admin: mail " + std::to_string(*number) + " put in the box of account " +
             std::to_string(account.id));
    if (auto connection = m_dispatcher.connection_of(account.id))
        m_outbox.emit(*connection, protocol::event::SendMessage, {{"Name", operator_sender_name}});
    return ok("mail sent");
}

} // namespace holdem::server
