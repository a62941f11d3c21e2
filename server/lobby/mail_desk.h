#pragma once

// The players' mail box: listing, reading, sending and deleting, each only ever for the caller's
// own account, and the operator's mail. Mail dates are the server's calendar; mail lives for the
// setting `mail_lifetime_days` and is no longer listed once it has expired.

#include "server/store/store.h"
#include "server/util/clock.h"
#include "server/util/time_zone.h"
#include "server/web/multipart.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::server {

class Dispatcher;

struct MailRules {
    UtcOffset zone;
    int lifetime_days = 30;
    int sends_per_minute = 5;
    std::string operator_sender_name = "Operator";
};

inline constexpr std::size_t max_mail_subject_code_points = 50;
inline constexpr std::size_t max_mail_body_code_points = 230;
inline constexpr std::size_t max_deleted_at_once = 500;

// "MM-dd HH:mm", the layout of "Message_Date" and "Message_Expire".
std::string mail_time_text(std::int64_t unix_seconds, UtcOffset zone);

// "message_num" of "Message/DeleteMessage.php": decimal numbers separated by commas, with spaces
// anywhere between them (" 12, 15"); at least one, at most `max_deleted_at_once`. Anything else is
// nullopt, so no other text ever reaches the store.
std::optional<std::vector<std::int64_t>> parse_message_numbers(std::string_view text);

class MailDesk {
public:
    // `store`, `clock` and `dispatcher` outlive the desk.
    MailDesk(Store& store, const Clock& clock, Dispatcher& dispatcher, MailRules rules);

    // The contents of the answers of "Message/ViewMessage.php", "Message/ReadMessage.php",
    // "Message/SendMessage.php" and "Message/DeleteMessage.php" for the caller's account.
    nlohmann::ordered_json view(const Account& caller) const;
    nlohmann::ordered_json read(const Account& caller, const FormFields& fields);
    nlohmann::ordered_json send(const Account& caller, const FormFields& fields);
    nlohmann::ordered_json remove(const Account& caller, const FormFields& fields);

    // A mail from the operator (the setting `operator_sender_name`), as it is stored.
    Mail operator_mail(AccountId recipient, std::string subject, std::string body) const;
    const MailRules& rules() const { return m_rules; }

private:
    bool within_send_rate(AccountId sender);

    Store& m_store;
    const Clock& m_clock;
    Dispatcher& m_dispatcher;
    MailRules m_rules;
    std::map<AccountId, std::deque<SteadyTime>> m_recent_sends;
};

} // namespace holdem::server
