/*
 * Binds the lobby's attendance, news and mail services to their web paths. `add` takes the
 * answer's member name from the protocol's endpoint table, and WebApi checks the token before a
 * handler runs, so the handlers can trust `caller` and pass it on. They hold `services` by
 * reference, not a copy.
 */
#include "server/web/lobby_endpoints.h"

#include "common/protocol/endpoints.h"
#include "server/lobby/lobby_services.h"
#include "server/web/web_api.h"

namespace holdem::server {

namespace {

// `path` must be one that find_endpoint knows, because the result is dereferenced at once.
void add(WebApi& web, std::string_view path, WebApi::AccountHandler handler) {
    const protocol::Endpoint* endpoint = protocol::find_endpoint(path);
    web.add_account_endpoint(std::string(endpoint->path), std::string(endpoint->answer), std::move(handler));
}

} // namespace

void add_lobby_endpoints(WebApi& web, LobbyServices& services) {
    namespace path = protocol::path;
    // Gives the sign-in answer the same board that ProcessAttendance claims from.
    web.set_attendance_board(services.attendance);
    add(web, path::ProcessAttendance, [&services](const Account& caller, const FormFields&) {
        return services.attendance.claim(caller.id);
    });
    add(web, path::PageNoticeList,
        [&services](const Account&, const FormFields&) { return services.news.page_notice_list(); });
    add(web, path::ViewMessage,
        [&services](const Account& caller, const FormFields&) { return services.mail.view(caller); });
    add(web, path::ReadMessage, [&services](const Account& caller, const FormFields& fields) {
        return services.mail.read(caller, fields);
    });
    add(web, path::SendMessage, [&services](const Account& caller, const FormFields& fields) {
        return services.mail.send(caller, fields);
    });
    add(web, path::DeleteMessage, [&services](const Account& caller, const FormFields& fields) {
        return services.mail.remove(caller, fields);
    });
}

} // namespace holdem::server
