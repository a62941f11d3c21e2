#pragma once

#include <functional>
#include <vector>

namespace holdem::core {

// Whether a setter runs the change handlers.
enum class Notify { Yes, No };

// Handlers of a control's event. Copying a control (template instancing) does not copy them:
// they belong to the code that added them.
template <class... Args>
class Listeners {
public:
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) { return *this; }

    void add(std::function<void(Args...)> handler) { m_handlers.push_back(std::move(handler)); }
    void remove_all() { m_handlers.clear(); }
    std::size_t size() const { return m_handlers.size(); }

    // Handlers added or removed while invoking take effect from the next invocation.
    void invoke(Args... args) const {
        auto handlers = m_handlers;
        for (auto& handler : handlers)
            handler(args...);
    }

private:
    std::vector<std::function<void(Args...)>> m_handlers;
};

} // namespace holdem::core
