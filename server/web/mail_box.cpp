/*
 * Turns an account's stored mail into the ViewMessage answer and registers the endpoint that
 * serves it. The handler reads the clock on each request and passes that moment to the store,
 * which picks the mail by it.
 */
#include "server/web/mail_box.h"

#include "common/protocol/endpoints.h"
#include "server/util/clock.h"
#include "server/util/utc_text.h"
#include "server/web/web_api.h"

namespace holdem::server {

std::string mail_time_text(std::int64_t unix_seconds) {
    return utc_text(unix_seconds, "%m-%d %H:%M");
}

// An empty box still gives "Message" as an empty array, since the array is created before the
// loop.
nlohmann::ordered_json view_message(Store& store, const Account& account, std::int64_t unix_seconds) {
    auto messages = nlohmann::ordered_json::array();
    for (const Mail& mail : store.mail_box(account.id, unix_seconds))
        messages.push_back({{"Message_Num", mail.id},
                            {"PlayerName", mail.sender_name},
                            {"Message_Subject", mail.subject},
                            {"Message_Detail", mail.body},
                            {"Message_Date", mail_time_text(mail.sent_at)},
                            {"Message_Expire", mail_time_text(mail.expires_at)},
                            {"isRead", mail.read ? 1 : 0}});
    // The returned object is only the member's content; WebApi wraps it under the endpoint's
    // answer name.
    return {{"retCode", 1}, {"Message", std::move(messages)}};
}

void add_mail_endpoints(WebApi& web, Store& store, const Clock& clock) {
    const auto* endpoint = protocol::find_endpoint(protocol::path::ViewMessage);
    web.add_account_endpoint(std::string(endpoint->path), std::string(endpoint->answer),
                             [&store, &clock](const Account& account, const FormFields&) {
                                 // The time is taken here, per call, so mail can expire while the
                                 // server runs.
                                 return view_message(store, account, clock.unix_seconds());
                             });
}

} // namespace holdem::server
