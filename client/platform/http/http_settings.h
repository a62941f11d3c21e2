#pragma once

#include <chrono>
#include <cstdint>

namespace holdem::platform {

// Limits of the HTTP transport. Calls always end: a silent server runs into the connect or
// total time-out. Downloads may be long, so they have no total time-out; a transfer slower
// than the low-speed limit for the low-speed time ends instead.
struct HttpSettings {
    std::chrono::milliseconds connect_timeout{15'000};
    std::chrono::milliseconds total_timeout{15'000};
    long low_speed_limit_bytes_per_second = 1;
    std::chrono::seconds low_speed_time{15};
    std::uint64_t download_size_cap = 1ull << 30;
};

} // namespace holdem::platform
