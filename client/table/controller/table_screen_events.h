#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/realtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace holdem::table {

// The table screen's own group of realtime handlers on the one connection. Removing a name removes
// every handler of it, so when a table screen opens while the previous one's scene is still being
// unloaded (the same table scene loaded again for a new room), the new screen takes the group
// over and the old screen's closing leaves it alone.
class TableScreenEvents {
public:
    using Handlers = std::vector<std::pair<std::string, core::RealtimeHandler>>;

    explicit TableScreenEvents(core::Realtime& socket);
    ~TableScreenEvents();
    TableScreenEvents(const TableScreenEvents&) = delete;
    TableScreenEvents& operator=(const TableScreenEvents&) = delete;

    // Registers the handlers in place of the previous holder's. The subscription removes them,
    // unless another screen has taken the group since; after this object is gone it does nothing.
    core::Subscription take(Handlers handlers);

    // The names registered now; empty when no table screen holds the group.
    std::vector<std::string> names() const;

private:
    struct State {
        core::Realtime& socket;
        std::uint64_t holder = 0;
        std::vector<std::string> names;
    };
    static void remove_all(State& state);

    std::shared_ptr<State> m_state;
    std::uint64_t m_next_holder = 1;
};

} // namespace holdem::table
