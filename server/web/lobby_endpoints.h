#pragma once

// The lobby's endpoints: "Login/ProcessAttendance.php", "Notice/PageNoticeList.php" and the mail
// box's four, each answering for the caller's account only; the sign-in answer's attendance too.

namespace holdem::server {

class WebApi;
struct LobbyServices;

// `services` outlives `web`.
void add_lobby_endpoints(WebApi& web, LobbyServices& services);

} // namespace holdem::server
