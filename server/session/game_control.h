#pragma once

#include <deque>
#include <string>

namespace holdem::server {

// Operator switches shared by the web API and the realtime dispatcher.
struct GameControl {
    bool open = true;
    // Notices issued recently; a client's relay of one of them is dropped quietly.
    std::deque<std::string> recent_notices;
};

} // namespace holdem::server
