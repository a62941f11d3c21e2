/*
 * Keeps shared handler entries so that a subscription can find and remove its own while
 * notifications go to a copy of the list.
 */
#include "client/core/device.h"

#include <algorithm>

namespace holdem::core {

Subscription Device::on_lifecycle(std::function<void(AppLifecycle)> handler) {
    auto entry = std::make_shared<Handler>(Handler{std::move(handler)});
    m_lifecycle_handlers.push_back(entry);
    // The device owns the entry, so once the device is gone the weak pointer is empty and this is
    // not touched.
    return Subscription([this, weak = std::weak_ptr<Handler>(entry)] {
        if (auto live = weak.lock())
            std::erase(m_lifecycle_handlers, live);
    });
}

void Device::notify_lifecycle(AppLifecycle event) {
    // The copy lets a handler subscribe or unsubscribe during the loop; one removed midway still
    // gets this event.
    auto handlers = m_lifecycle_handlers;
    for (auto& handler : handlers)
        if (handler->run)
            handler->run(event);
}

} // namespace holdem::core
