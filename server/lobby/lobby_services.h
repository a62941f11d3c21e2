#pragma once

// The lobby's services behind the web API and the operator's commands: attendance, news, mail and
// rewards, built once the store and the realtime session exist.

#include "server/lobby/attendance.h"
#include "server/lobby/mail_desk.h"
#include "server/lobby/news.h"
#include "server/lobby/rewards.h"

#include <cstdint>
#include <vector>

namespace holdem::server {

struct LobbySettings {
    UtcOffset zone;
    std::vector<std::int64_t> attendance_rewards = {10000, 20000, 30000, 50000, 70000, 100000, 200000};
    MailRules mail;
    std::size_t news_listed = 20;
};

struct LobbyServices {
    // Everything given outlives the services.
    LobbyServices(Store& store, const Clock& clock, Dispatcher& dispatcher, const LobbySettings& settings)
        : attendance(store, clock, settings.zone, settings.attendance_rewards),
          news(store, clock, settings.zone, settings.news_listed),
          mail(store, clock, dispatcher, settings.mail), rewards(store, dispatcher, mail) {}

    AttendanceBoard attendance;
    NewsDesk news;
    MailDesk mail;
    RewardDesk rewards;
};

} // namespace holdem::server
