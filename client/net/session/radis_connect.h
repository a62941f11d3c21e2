#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/net/session/packet.h"
#include "client/net/watchdog/packet_sender.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace holdem::core {
class Device;
class FrameLoop;
class Realtime;
struct GameData;
} // namespace holdem::core

namespace holdem::net {

class SceneSwitcher;

// The one realtime session of the process: queues every outgoing packet and sends at most one a
// frame, re-announces the player first after a reconnection, and ends the session after more than
// five seconds without network.
class Radis_Connect final : public PacketSender {
public:
    static constexpr float offline_limit_seconds = 5.0f;

    Radis_Connect(core::FrameLoop& loop, core::Realtime& socket, core::GameData& data, core::Device& device,
                  SceneSwitcher& scenes);
    ~Radis_Connect() override;
    Radis_Connect(const Radis_Connect&) = delete;
    Radis_Connect& operator=(const Radis_Connect&) = delete;

    // The live session object; null before the client has made it.
    static Radis_Connect* instance();

    // Appends a packet to the send queue.
    void SocketEmit(std::string name, PacketParams params = {});
    // Builds and emits one packet now; dropped without a word when the connection is down.
    void SendPacket(std::string_view name, const PacketParams& params = {});
    // The last of the device's own addresses (loopback only when it has no other); "" when none.
    std::string GetIP() const;

    core::Realtime& SocketComponent() { return m_socket; }
    core::GameData& game_data() { return m_data; }
    SceneSwitcher& scenes() { return m_scenes; }
    // Runs sequences that must outlive every scene (a switch to the login scene, the notice banner).
    core::SequenceOwner& process_sequences() { return m_process_sequences; }

    // Writes a line to the on-screen debug log; set by start-up.
    void set_debug_line(std::function<void(std::string_view)> sink) { m_debug_line = std::move(sink); }
    void debug_line(std::string_view line) const;

    // The frame drain; runs once a frame as a per-frame update.
    void drain_frame();

    // Application lifecycle (`Development_Manager`).
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);

    // PacketSender.
    void queue(std::string name, PacketParams params) override {
        SocketEmit(std::move(name), std::move(params));
    }
    bool queue_empty() const override { return m_SendPackets.empty(); }
    void clear() override { m_SendPackets.clear(); }
    void close_connection() override;

    // The server has confirmed the session; packets only flow while it is true.
    bool Connection = false;
    std::string ip;
    float NotNetworkTimer = 0;
    std::deque<Packet> m_SendPackets;

private:
    bool on_login_or_start_scene() const;
    void load_login_scene();
    void queue_money_check_in_lobby();

    core::FrameLoop& m_loop;
    core::Realtime& m_socket;
    core::GameData& m_data;
    core::Device& m_device;
    SceneSwitcher& m_scenes;
    std::function<void(std::string_view)> m_debug_line;
    core::Subscription m_drain;
    core::Subscription m_lifecycle;
    core::SequenceOwner m_process_sequences;
};

} // namespace holdem::net
