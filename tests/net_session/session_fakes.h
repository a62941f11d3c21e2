/*
 * Gives session tests a ready signed-in session whose scene changes are recorded. The fixture
 * fills in the data and then registers the event handlers with empty hooks, so a test can start
 * delivering events at once; it moves time on by calling frame or frames.
 */
#pragma once

#include "client/core/frame/frame_loop.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_device.h"
#include "client/net/session/notice_banner.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/session_events.h"
#include "client/net/watchdog/scene_switcher.h"
#include "tests/support/scripted/scripted_server.h"

#include <string>
#include <vector>

namespace holdem::net::testing {

// Switches at once; records what was asked.
class InstantSceneSwitcher final : public SceneSwitcher {
public:
    std::string active = "V_Lobby";
    std::vector<core::Scene_Index> loads;

    std::string active_scene_name() const override { return active; }
    // There is nothing to await, so the load is recorded and the new scene becomes active in one
    // step.
    core::Sequence LoadSceneAsync(core::Scene_Index scene) override {
        loads.push_back(scene);
        active = std::string(core::enum_name(scene));
        co_return;
    }
};

// A signed-in session in the vertical lobby, confirmed by the server.
struct SessionFixture {
    // Members are built from top to bottom, and session and notices are made from the ones above
    // them, so this order has to stay.
    core::FrameLoop loop;
    test_support::ScriptedServer server{loop};
    core::GameData data;
    core::testing::FakeDevice device;
    InstantSceneSwitcher scenes;
    Radis_Connect session{loop, server, data, device, scenes};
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
