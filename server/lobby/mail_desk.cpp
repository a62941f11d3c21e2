/*
 * Answers a player's mail requests from form fields and builds the operator's mails. Every request
 * works on the caller's account id, and numbers from the client are parsed to integers before they
 * reach the store. A sent mail passes the nickname, text, rate and recipient checks in that order,
 * is stored, and only then is the dispatcher told. The recent send times live in memory in this
 * desk, not in the store.
 */
#include "server/lobby/mail_desk.h"

#include "common/log.h"
#include "common/protocol/codes.h"
#include "server/session/dispatcher.h"
#include "server/util/utf8_text.h"

#include <charconv>

namespace holdem::server {

namespace {

using Json = nlohmann::ordered_json;
using protocol::MailBoxCode;
using protocol::SendMailCode;

constexpr std::int64_t seconds_a_day = 24 * 3600;

template <typename Code>
Json answer(Code code) {
    return {{"retCode", protocol::code(code)}};
}

// Takes plain decimal digits only. The digit check comes first because from_chars would accept a
// leading minus; a number past the 64-bit range, such as 9223372036854775808, fails in from_chars
// and gives nullopt.
std::optional<std::int64_t> message_number(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

} // namespace

std::string mail_time_text(std::int64_t unix_seconds, UtcOffset zone) {
    return local_text(unix_seconds, zone, "%m-%d %H:%M");
}

// Cuts the text at each comma and trims spaces around the piece. "12, 15" gives the pieces "12"
// and " 15", so 12 and 15. An empty piece refuses the whole list, hence "12," and "" both fail,
// and so does "1 2", whose inner space is no digit.
std::optional<std::vector<std::int64_t>> parse_message_numbers(std::string_view text) {
    std::vector<std::int64_t> numbers;
    for (std::size_t start = 0;;) {
        const auto comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const auto first = item.find_first_not_of(' ');
        const auto last = item.find_last_not_of(' ');
        const auto number = first == std::string_view::npos
                                ? std::nullopt
                                : message_number(item.substr(first, last - first + 1));
        // Checked before the push, so a list of exactly max_deleted_at_once numbers passes and one
        // more refuses it.
        if (!number || numbers.size() == max_deleted_at_once)
            return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos)
            return numbers;
        start = comma + 1;
    }
}

MailDesk::MailDesk(Store& store, const Clock& clock, Dispatcher& dispatcher, MailRules rules)
    : m_store(store), m_clock(clock), m_dispatcher(dispatcher), m_rules(std::move(rules)) {}

Json MailDesk::view(const Account& caller) const {
    auto messages = Json::array();
    for (const Mail& mail : m_store.mail_box(caller.id, m_clock.unix_seconds()))
        messages.push_back({{"Message_Num", mail.id},
                            {"PlayerName", mail.sender_name},
                            {"Message_Subject", mail.subject},
                            {"Message_Detail", mail.body},
                            {"Message_Date", mail_time_text(mail.sent_at, m_rules.zone)},
                            {"Message_Expire", mail_time_text(mail.expires_at, m_rules.zone)},
                            {"isRead", mail.read ? 1 : 0}});
    return {{"retCode", 1}, {"Message", std::move(messages)}};
}

Json MailDesk::read(const Account& caller, const FormFields& fields) {
    // A missing field is treated as empty text, which message_number refuses, so it ends as
    // BadNumberList.
    const auto number = message_number(form_value(fields, "message_num").value_or(""));
    if (!number)
        return answer(MailBoxCode::BadNumberList);
    if (!m_store.mark_mail_read(caller.id, *number))
        return answer(MailBoxCode::NotInBox);
    return answer(MailBoxCode::Done);
}

Json MailDesk::remove(const Account& caller, const FormFields& fields) {
    const auto numbers = parse_message_numbers(form_value(fields, "message_num").value_or(""));
    if (!numbers) {
        log_warning("mail: a delete list of account " + std::to_string(caller.id) + " refused");
        return answer(MailBoxCode::BadNumberList);
    }
    if (!m_store.delete_mail(caller.id, *numbers))
        return answer(MailBoxCode::Failed);
    return answer(MailBoxCode::Done);
}

Json MailDesk::send(const Account& caller, const FormFields& fields) {
    if (caller.player_name.empty())
        return answer(SendMailCode::NoNickname);
    const auto subject = form_value(fields, "subject").value_or("");
    const auto body = form_value(fields, "message").value_or("");
    if (!fits_code_points(subject, max_mail_subject_code_points) ||
        !fits_code_points(body, max_mail_body_code_points))
        return answer(SendMailCode::BadText);
    // Comes after the text checks and before the lookup: a mail refused for its text uses up none
    // of the sender's allowance.
    if (!within_send_rate(caller.id))
        return answer(SendMailCode::TooManySent);
    const auto recipient = m_store.find_account_by_player_name(form_value(fields, "otherID").value_or(""));
    if (!recipient)
        return answer(SendMailCode::UnknownRecipient);
    const std::int64_t now = m_clock.unix_seconds();
    Mail mail;
    mail.recipient = recipient->id;
    mail.sender_name = caller.player_name;
    mail.subject = std::string(subject);
    mail.body = std::string(body);
    mail.sent_at = now;
    // The constant is 64 bits wide, so the product is too. The default 30 days add 2592000
    // seconds.
    mail.expires_at = now + m_rules.lifetime_days * seconds_a_day;
    if (!m_store.add_mail(mail)) {
        log_error("mail: a mail of account " + std::to_string(caller.id) + " could not be stored");
        return answer(SendMailCode::Failed);
    }
    // Reached only once the mail is stored, so nobody is told of a mail that the box does not
    // hold.
    m_dispatcher.mail_sent(caller.id, recipient->id);
    return answer(SendMailCode::Sent);
}

// Only builds the mail; the caller stores it. RewardDesk passes it to the store together with the
// money, so that both go in one step.
Mail MailDesk::operator_mail(AccountId recipient, std::string subject, std::string body) const {
    const std::int64_t now = m_clock.unix_seconds();
    Mail mail;
    mail.recipient = recipient;
    mail.sender_name = m_rules.operator_sender_name;
    mail.subject = std::move(subject);
    mail.body = std::move(body);
    mail.sent_at = now;
    mail.expires_at = now + m_rules.lifetime_days * seconds_a_day;
    return mail;
}

// A send to an unknown nickname counts too, so that nicknames cannot be tried out quickly.
bool MailDesk::within_send_rate(AccountId sender) {
    const SteadyTime now = m_clock.now();
    auto& sends = m_recent_sends[sender];
    // A sliding window over the last minute, oldest send first. With five sends allowed, at
    // seconds 0, 10, 20, 30 and 40, a sixth at 59 is refused, while at 60 the first drops out and
    // there is room again. A refused attempt is not recorded and so does not lengthen the wait.
    while (!sends.empty() && now - sends.front() >= std::chrono::minutes(1))
        sends.pop_front();
    if (sends.size() >= static_cast<std::size_t>(m_rules.sends_per_minute))
        return false;
    sends.push_back(now);
    return true;
}

} // namespace holdem::server
