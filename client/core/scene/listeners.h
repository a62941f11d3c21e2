#pragma once

#include "client/core/frame/subscription.h"

#include <algorithm>
#include <functional>
#include <memory>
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

    void add(std::function<void(Args...)> handler) { push(std::move(handler)); }
    // The handler runs until the subscription goes; either may outlive the other.
    Subscription subscribe(std::function<void(Args...)> handler) {
        std::weak_ptr<Handler> added = push(std::move(handler));
        return Subscription([added] {
            if (auto handler = added.lock())
                *handler = nullptr;
        });
    }
    void remove_all() { m_handlers.clear(); }
    std::size_t size() const {
        return std::count_if(m_handlers.begin(), m_handlers.end(),
                             [](const auto& h) { return *h != nullptr; });
    }

    // A handler added, or removed with remove_all, while invoking takes effect from the next
    // invocation; a handler whose subscription ended does not run again, even in this one.
    void invoke(Args... args) const {
        auto handlers = m_handlers;
        for (auto& handler : handlers) {
            // A copy: a handler that ends its own subscription may still finish.
            if (auto run = *handler)
                run(args...);
        }
    }

private:
    using Handler = std::function<void(Args...)>;

    std::shared_ptr<Handler> push(Handler handler) {
        std::erase_if(m_handlers, [](const auto& h) { return *h == nullptr; });
        return m_handlers.emplace_back(std::make_shared<Handler>(std::move(handler)));
    }

    std::vector<std::shared_ptr<Handler>> m_handlers;
};

} // namespace holdem::core
