#pragma once

// The mail box as the web API shows it: "Message/ViewMessage.php".

#include "server/store/store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace holdem::server {

class Clock;
class WebApi;

// "MM-dd HH:mm" in UTC, the date layout of "Message_Date" and "Message_Expire".
std::string mail_time_text(std::int64_t unix_seconds);

// The contents of "ViewMessage": "retCode" 1 and "Message", the account's mail that has not
// expired, newest first.
nlohmann::ordered_json view_message(Store& store, const Account& account, std::int64_t unix_seconds);

// Registers the mail endpoints; `store` and `clock` outlive `web`.
void add_mail_endpoints(WebApi& web, Store& store, const Clock& clock);

} // namespace holdem::server
