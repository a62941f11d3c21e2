/*
 * Carries outgoing packets from a queue to the socket. SocketEmit appends, drain_frame takes the
 * front packet on a frame update, and SendPacket has the catalogue fill its members, then emits
 * them as one JSON object. Connection gates the drain: the confirmation event sets it, and a lost
 * network or transport clears it. SendPacket itself needs only a connected socket, so a direct
 * call bypasses both the gate and the queue.
 */
#include "client/net/session/radis_connect.h"

#include "client/core/device.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/realtime.h"
#include "client/core/session/game_data.h"
#include "client/net/session/packet_catalogue.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "common/json_text.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::net {
namespace {

// The destructor clears this only while it still points to the object being destroyed, so a newer
// instance stays registered.
Radis_Connect* g_instance = nullptr;

// An absent secret still shows as "null", so the log can tell which member blocked a packet
// without revealing a value.
std::string shown_value(const std::string& member, const std::optional<std::string>& value) {
    if (!value)
        return "null";
    return is_secret_member(member) ? "<redacted>" : *value;
}

} // namespace

Radis_Connect::Radis_Connect(core::FrameLoop& loop, core::Realtime& socket, core::GameData& data,
                             core::Device& device, SceneSwitcher& scenes)
    : m_loop(loop), m_socket(socket), m_data(data), m_device(device), m_scenes(scenes),
      m_process_sequences(loop) {
    // Gives drain_frame an address to compare with. Left empty, it would look like an address
    // change on the first drained packet.
    ip = GetIP();
    m_drain = m_loop.add_update([this] { drain_frame(); });
    m_lifecycle = m_device.on_lifecycle([this](core::AppLifecycle event) {
        switch (event) {
        case core::AppLifecycle::Paused:
            OnApplicationPause(true);
            break;
        case core::AppLifecycle::Resumed:
            OnApplicationPause(false);
            break;
        case core::AppLifecycle::FocusGained:
            OnApplicationFocus(true);
            break;
        case core::AppLifecycle::FocusLost:
            OnApplicationFocus(false);
            break;
        }
    });
    // Lets the session state close the send gate without knowing this class. The callback captures
    // this object, so the destructor must take it back.
    m_data.clear_realtime_connection = [this] { Connection = false; };
    g_instance = this;
}

Radis_Connect::~Radis_Connect() {
    if (g_instance == this)
        g_instance = nullptr;
    m_data.clear_realtime_connection = nullptr;
}

Radis_Connect* Radis_Connect::instance() {
    return g_instance;
}

void Radis_Connect::SocketEmit(std::string name, PacketParams params) {
    m_SendPackets.push_back(Packet{std::move(name), std::move(params)});
}

void Radis_Connect::debug_line(std::string_view line) const {
    if (m_debug_line)
        m_debug_line(line);
}

void Radis_Connect::SendPacket(std::string_view name, const PacketParams& params) {
    if (!m_socket.connected())
        return;
    if (name != protocol::event::Pong)
        debug_line(std::string(name) + " - Start");

    PacketBuild built = build_packet(name, params, m_data);
    if (!built.faults.empty()) {
        for (const auto& fault : built.faults)
            log_error(fault + "; not sent");
        return;
    }
    if (built.missing_params) {
        log_error(std::string(name) + " - too few parameters; not sent");
        return;
    }
    // Comes after the fault and parameter checks, so a packet refused by those leaves the session
    // state as it was.
    apply_packet_side_effects(name, m_data);

    // An empty value only earns a warning and the packet still goes out; an absent one stops it
    // below.
    const bool any_empty = std::any_of(built.members.begin(), built.members.end(),
                                       [](const PacketMember& m) { return m.second && m.second->empty(); });
    if (any_empty)
        log_warning(std::string(name) + " - Empty");

    const bool any_absent = std::any_of(built.members.begin(), built.members.end(),
                                        [](const PacketMember& m) { return !m.second; });
    if (any_absent) {
        log_error(std::string(name) + " - Null");
        for (const auto& [member, value] : built.members)
            log_error(member + " : " + shown_value(member, value));
        return;
    }

    Json payload = Json::object();
    // Each value can be dereferenced because a packet with an absent member has already returned.
    // Moving is fine, as the members are not read again.
    for (auto& [member, value] : built.members)
        payload[member] = std::move(*value);
    m_socket.emit(name, std::move(payload));
}

// Searches from the back for the first address that is not loopback: a list of Wi-Fi, mobile,
// loopback gives the mobile one.
std::string Radis_Connect::GetIP() const {
    // The device lists loopback last; an address change is only visible on the others.
    auto addresses = m_device.host_addresses();
    auto last = std::find_if(addresses.rbegin(), addresses.rend(),
                             [](const std::string& address) { return !address.starts_with("127."); });
    if (last != addresses.rend())
        return *last;
    // Reached when the list is empty or holds loopback only; back() on an empty vector would be
    // undefined.
    return addresses.empty() ? std::string() : addresses.back();
}

bool Radis_Connect::on_login_or_start_scene() const {
    const std::string active = m_scenes.active_scene_name();
    return active == login_scene_name(m_data) || active == "InitScene";
}

void Radis_Connect::load_login_scene() {
    m_process_sequences.start(m_scenes.LoadSceneAsync(login_scene(m_data)));
}

void Radis_Connect::drain_frame() {
    if (m_device.reachability() == core::NetworkReachability::NotReachable) {
        Connection = false;
        // These scenes have no game to leave, so the state is cleared on each offline frame, with
        // no grace period and no scene load.
        if (on_login_or_start_scene()) {
            m_data.ClearAll();
            m_data.Network_Connection = false;
            return;
        }
        NotNetworkTimer += static_cast<float>(m_loop.time().delta_time());
        // Network_Connection makes this run once per outage: it is set to false below, and later
        // offline frames fail the test. At 0.02 s a frame, the limit is passed after about 250
        // frames.
        if (NotNetworkTimer > offline_limit_seconds && m_data.Network_Connection) {
            m_SendPackets.clear();
            m_data.ClearAll();
            m_data.Network_Connection = false;
            load_login_scene();
        }
        return;
    }

    m_data.Network_Connection = true;
    // A confirmation holds for one transport connection. Once it is down the queue waits for the
    // next "Redis_CONNECT": the server drops whatever reaches a socket it has not bound yet, and
    // that confirmation lets "Re_Connect" out first.
    if (!m_socket.connected())
        Connection = false;
    if (!Connection)
        return;
    // The timer restarts only on a confirmed connection. Offline spells of 3 s and 2.5 s with no
    // confirmation between them add up to 5.5 s and pass the limit.
    NotNetworkTimer = 0;
    if (m_SendPackets.empty())
        return;

    const std::string current_ip = GetIP();
    const bool reconnection_pending = m_data.Node_ReConnection || ip != current_ip;
    Packet packet = std::move(m_SendPackets.front());
    m_SendPackets.pop_front();
    if (!reconnection_pending) {
        SendPacket(packet.m_Sender, packet.m_Params);
        return;
    }
    // Storing the new address means that an address change alone holds the queue for one packet,
    // while Node_ReConnection holds it until Re_Connect reaches the front.
    ip = current_ip;
    if (packet.m_Sender != protocol::event::Re_Connect) {
        // Rotates instead of dropping. With Node_ReConnection set, the queue A, B, Re_Connect
        // becomes B, Re_Connect, A and then Re_Connect, A, B; the third frame sends Re_Connect,
        // and A and B keep their order.
        m_SendPackets.push_back(std::move(packet));
        return;
    }
    m_data.Node_ReConnection = false;
    SendPacket(packet.m_Sender, packet.m_Params);
}

void Radis_Connect::queue_money_check_in_lobby() {
    if (m_scenes.active_scene_name() == lobby_scene_name(m_data) && !m_data.isGameEnterFocus)
        SocketEmit(protocol::event::Money_Check);
}

void Radis_Connect::OnApplicationPause(bool paused) {
    m_data.Paused = paused;
    // Until the server has bound the player to this connection it drops whatever it is sent.
    if (!m_data.Node_Connection)
        return;
    if (paused) {
        // Sent at once because the queue moves only on frame updates, which may stop while the
        // application is in the background.
        SendPacket(protocol::event::OnApplicationPause);
        return;
    }
    // Queued on return, since SendPacket would drop it if the connection was lost in the meantime.
    SocketEmit(protocol::event::OnApplicationPause);
    queue_money_check_in_lobby();
}

void Radis_Connect::OnApplicationFocus(bool focused) {
    if (focused && m_data.Node_Connection)
        queue_money_check_in_lobby();
}

// Closes the transport only; queued packets stay where they are.
void Radis_Connect::close_connection() {
    m_socket.close();
}

} // namespace holdem::net
