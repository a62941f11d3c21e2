/*
 * Keeps one group of realtime handlers with one current holder, whose number is stored beside the
 * registered names. A new `take` clears the old group before adding its own, because `off` drops
 * every handler of a name. Holder 0 means none.
 */
#include "client/table/controller/table_screen_events.h"

namespace holdem::table {

TableScreenEvents::TableScreenEvents(core::Realtime& socket)
    : m_state(std::make_shared<State>(State{socket, 0, {}})) {}

TableScreenEvents::~TableScreenEvents() = default;

void TableScreenEvents::remove_all(State& state) {
    for (const auto& name : state.names)
        state.socket.off(name);
    state.names.clear();
    state.holder = 0;
}

core::Subscription TableScreenEvents::take(Handlers handlers) {
    State& state = *m_state;
    remove_all(state);
    const std::uint64_t holder = m_next_holder++;
    state.holder = holder;
    for (auto& [name, handler] : handlers) {
        state.names.push_back(name);
        state.socket.on(name, std::move(handler));
    }
    // If screen 2 has taken over from screen 1, screen 1's late removal compares 1 with 2 and does
    // nothing.
    return core::Subscription([weak = std::weak_ptr<State>(m_state), holder] {
        const auto live = weak.lock();
        if (live && live->holder == holder)
            remove_all(*live);
    });
}

std::vector<std::string> TableScreenEvents::names() const {
    return m_state->names;
}

} // namespace holdem::table
