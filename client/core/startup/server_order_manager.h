#pragma once

#include "client/core/scene/component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

class Time;
class ViewBinder;

// Resolves a host name to its addresses as text; empty when it cannot be resolved.
using HostResolver = std::function<std::vector<std::string>(std::string_view host)>;

// Developer controls bound to developer buttons. Only the first instance lives (and survives
// scene changes); a later one removes itself when attached.
class ServerOrderManager : public Component {
public:
    ServerOrderManager(Time& time, HostResolver resolver, std::string lookup_host);
    ~ServerOrderManager() override;

    // The living instance; null when there is none.
    static ServerOrderManager* first();

    void Default_TImeSpeed();
    void Plus_TimeSpeed();
    // One less, never below 0 (a negative scale would stop every timed wait for good).
    void Down_TimeSpeed();
    // Logs each byte of `word` in UTF-8 as binary digits, one line per byte.
    void RoomIdSerialize();
    // Logs every address of the configured host.
    void Test();

    std::string word;

    void awake() override;
    // Wires the developer panel's buttons (TimeSlower, TimeDefault, TimeFaster, AddressTest,
    // WordBytes) and its "Word" field to this manager.
    void bind_view(ViewBinder& views);

private:
    Time& m_time;
    HostResolver m_resolver;
    std::string m_lookup_host;
};

} // namespace holdem::core
