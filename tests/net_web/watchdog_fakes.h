#pragma once

#include "client/core/frame/frame_loop.h"
#include "client/core/http.h"
#include "client/core/session/enums.h"
#include "client/core/session/game_data.h"
#include "client/net/watchdog/packet_sender.h"
#include "client/net/watchdog/scene_switcher.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace holdem::testing {

// Answers each request on the next frame with `status` and the body the script returns; no body
// stands for a call that ended without an answer.
class ScriptedHttpClient final : public core::HttpClient {
public:
    using Script = std::function<std::optional<std::string>(const core::HttpRequest&)>;

    explicit ScriptedHttpClient(core::FrameLoop& loop) : m_loop(loop) {}

    void send(core::HttpRequest request, core::HttpCallback on_done) override {
        requests.push_back(request);
        if (hold && hold(request)) {
            held.emplace_back(std::move(request), std::move(on_done));
            return;
        }
        core::HttpResponse response;
        if (auto body = script ? script(request) : std::nullopt) {
            response.status = status;
            response.body = *body;
        } else {
            response.error = "Operation timed out";
        }
        m_loop.inbox().post(core::InboxLane::Web, [on_done, response] { on_done(response); });
    }

    std::shared_ptr<core::Download> download(core::DownloadRequest, core::DownloadCallback) override {
        return {};
    }

    Script script;
    long status = 200;
    std::vector<core::HttpRequest> requests;
    // Requests it holds get no answer at all: a server that never answers them.
    std::function<bool(const core::HttpRequest&)> hold;
    std::vector<std::pair<core::HttpRequest, core::HttpCallback>> held;

private:
    core::FrameLoop& m_loop;
};

struct SentPacket {
    std::string name;
    net::PacketParams params;
    bool under_signed_in_identity = false; // the session state still named the player when it left
};

// The send queue as the realtime session drains it: one packet per frame while connected.
class FakePacketSender final : public net::PacketSender {
public:
    FakePacketSender(core::FrameLoop& loop, core::GameData& game_data)
        : m_game_data(game_data), m_drain(loop.add_update([this] { drain_one(); })) {}

    void queue(std::string name, net::PacketParams params) override {
        waiting.push_back({std::move(name), std::move(params)});
    }
    bool queue_empty() const override { return waiting.empty(); }
    void clear() override {
        waiting.clear();
        ++clear_count;
    }
    void close_connection() override { closed = true; }

    std::vector<std::string> sent_names() const {
        std::vector<std::string> names;
        for (const auto& packet : sent)
            names.push_back(packet.name);
        return names;
    }

    std::deque<SentPacket> waiting;
    std::vector<SentPacket> sent;
    bool connected = true;
    bool closed = false;
    int clear_count = 0;

private:
    void drain_one() {
        if (!connected || waiting.empty())
            return;
        SentPacket packet = std::move(waiting.front());
        waiting.pop_front();
        packet.under_signed_in_identity =
            m_game_data.User_Account_ID && !m_game_data.User_Account_ID->empty();
        sent.push_back(std::move(packet));
    }

    core::GameData& m_game_data;
    core::Subscription m_drain;
};

// A scene switch that takes a few frames, like loading beside the current scene and unloading it.
class FakeSceneSwitcher final : public net::SceneSwitcher {
public:
    static constexpr int frames_per_switch = 3;

    std::string active_scene_name() const override { return active; }

    core::Sequence LoadSceneAsync(core::Scene_Index scene) override {
        requested.push_back(std::string(core::enum_name(scene)));
        for (int i = 0; i < frames_per_switch; ++i)
            co_await core::next_frame();
        active = std::string(core::enum_name(scene));
        if (on_opened)
            on_opened(active);
    }

    std::string active = "V_Lobby";
    std::vector<std::string> requested;
    std::function<void(const std::string&)> on_opened;
};

} // namespace holdem::testing
