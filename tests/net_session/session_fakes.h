#pragma once

#include "client/core/frame/frame_loop.h"
#include "client/core/realtime.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_device.h"
#include "client/net/session/notice_banner.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/session_events.h"
#include "client/net/watchdog/scene_switcher.h"

#include <map>
#include <string>
#include <vector>

namespace holdem::net::testing {

struct Emitted {
    std::string event;
    Json payload;
};

class FakeRealtime final : public core::Realtime {
public:
    bool is_connected = true;
    int close_count = 0;
    int connect_count = 0;
    std::vector<Emitted> emitted;

    void connect(std::string) override {
        ++connect_count;
        is_connected = true;
    }
    void close() override {
        ++close_count;
        is_connected = false;
    }
    bool connected() const override { return is_connected; }
    void emit(std::string_view event, Json payload) override {
        emitted.push_back({std::string(event), std::move(payload)});
    }
    void on(std::string event, core::RealtimeHandler handler) override {
        m_handlers[std::move(event)].push_back(std::move(handler));
    }
    void off(std::string_view event) override { m_handlers.erase(std::string(event)); }

    void deliver(const std::string& event, const Json& payload = Json::object()) {
        auto found = m_handlers.find(event);
        if (found == m_handlers.end())
            return;
        for (auto handlers = found->second; auto& handler : handlers)
            handler(payload);
    }
    std::vector<std::string> emitted_names() const {
        std::vector<std::string> names;
        for (const auto& e : emitted)
            names.push_back(e.event);
        return names;
    }

private:
    std::map<std::string, std::vector<core::RealtimeHandler>, std::less<>> m_handlers;
};

// Switches at once; records what was asked.
class InstantSceneSwitcher final : public SceneSwitcher {
public:
    std::string active = "V_Lobby";
    std::vector<core::Scene_Index> loads;

    std::string active_scene_name() const override { return active; }
    core::Sequence LoadSceneAsync(core::Scene_Index scene) override {
        loads.push_back(scene);
        active = std::string(core::enum_name(scene));
        co_return;
    }
};

// A signed-in session in the vertical lobby, confirmed by the server.
struct SessionFixture {
    core::FrameLoop loop;
    FakeRealtime socket;
    core::GameData data;
    core::testing::FakeDevice device;
    InstantSceneSwitcher scenes;
    Radis_Connect session{loop, socket, data, device, scenes};
    NoticeBanner notices{session.process_sequences()};
    std::vector<std::string> debug_lines;

    SessionFixture() {
        device.addresses = {"192.0.2.10", "127.0.0.1"};
        session.ip = session.GetIP();
        data.clientSaveData = core::ClientSaveData{};
        data.User_Account_ID = "acc-1";
        data.User_Name = "Kim";
        data.Token = "secret-token";
        data.Room_ID = "room-1";
        data.Room_Type = "6";
        session.set_debug_line([this](std::string_view line) { debug_lines.emplace_back(line); });
        register_session_events(session, notices, {});
    }

    void frame(double seconds = 1.0 / 60) { loop.tick(seconds); }
    void frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            frame(seconds);
    }
};

} // namespace holdem::net::testing
