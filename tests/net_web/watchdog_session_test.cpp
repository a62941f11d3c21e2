// The watchdog over the real send queue and the real scene switch: leaving a table on the way to
// the login scene.

#include "client/core/assets.h"
#include "client/core/realtime.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/testing/fake_device.h"
#include "client/net/session/radis_connect.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/watchdog/scene_manager_switcher.h"
#include "client/net/web/web_api_client.h"
#include "tests/net_web/watchdog_fakes.h"

#include <gtest/gtest.h>

namespace holdem::testing {
namespace {

// A socket with no network behind it: it records what the session emits, in call order, and counts
// closes. Incoming handlers are discarded, so no server answer can arrive and the sign-out flow
// must finish without one.
class RecordingRealtime final : public core::Realtime {
public:
    struct Emitted {
        std::string event;
        Json payload;
    };

    void connect(std::string) override { open = true; }
    void close() override {
        open = false;
        // Counts each call, even on a socket already closed, so a second close during one sign-out
        // shows up as 2.
        ++close_count;
    }
    bool connected() const override { return open; }
    void emit(std::string_view event, Json payload) override {
        emitted.push_back({std::string(event), std::move(payload)});
    }
    void on(std::string, core::RealtimeHandler) override {}
    void off(std::string_view) override {}

    bool open = true;
    int close_count = 0;
    std::vector<Emitted> emitted;
};

// Every scene of the build order, each an empty scene file.
class EmptyScenes final : public core::AssetSource {
public:
    std::optional<std::string> read_text(std::string_view path) const override {
        // A match at position 0 only, so this is a prefix test: "scenes/x" gets the empty scene,
        // while "ui/scenes/x" counts as absent.
        if (path.rfind("scenes/", 0) != 0)
            return std::nullopt;
        return R"({"roots":[]})";
    }
    bool exists(std::string_view path) const override { return read_text(path).has_value(); }
};

std::vector<std::string> build_order() {
    std::vector<std::string> names;
    // The bound is inclusive and starts at 0, so a name's position in the list equals its
    // Scene_Index value. A scene placed after V_Player_Match_9 stays out until this bound moves.
    for (int index = 0; index <= static_cast<int>(core::Scene_Index::V_Player_Match_9); ++index)
        names.emplace_back(core::enum_name(static_cast<core::Scene_Index>(index)));
    return names;
}

class WatchdogSessionTest : public ::testing::Test {
protected:
    // Sets up a signed-in player seated at a table. The test relies on the single tick at the end
    // to make V_Player_Match_6 the active scene.
    WatchdogSessionTest() {
        game_data.clientSaveData = core::ClientSaveData{};
        game_data.User_WebID = "player@example.com";
        game_data.User_Account_ID = "acc-1";
        game_data.User_Name = "Kim";
        game_data.Token = "secret-token";
        game_data.Sever = "http://127.0.0.1:8080/RevevuVav/";
        game_data.Server_Sate = true;
        game_data.Node_Connection = true;
        game_data.Room_ID = "room-7";
        game_data.Room_Type = "6";
        game_data.Room_Index = 3;
        session.ip = session.GetIP();
        session.Connection = true;
        scene_manager.load_scene("V_Player_Match_6");
        loop.tick(frame_seconds);
    }

    std::vector<std::string> emitted_names() const {
        std::vector<std::string> names;
        for (const auto& emitted : socket.emitted)
            names.push_back(emitted.event);
        return names;
    }

    static constexpr double frame_seconds = 1.0 / 60;

    // Declaration order is construction order: each object takes references to ones above it, and
    // destruction runs in reverse, so the watchdog goes first and the loop last.
    core::FrameLoop loop;
    core::GameData game_data;
    EmptyScenes assets;
    core::SceneManager scene_manager{loop, assets, build_order()};
    net::SceneManagerSwitcher scenes{scene_manager};
    RecordingRealtime socket;
    core::testing::FakeDevice device;
    net::Radis_Connect session{loop, socket, game_data, device, scenes};
    ScriptedHttpClient http{loop};
    net::WebApiClient web{http, game_data};
    net::DualLoginCheck watchdog{loop, web, session, scenes, game_data};
};

TEST_F(WatchdogSessionTest, GoLogInFromATableSendsTimerOffThenRoomExitAndEndsOnLogin) {
    ASSERT_EQ(scenes.active_scene_name(), "V_Player_Match_6");
    std::vector<std::string> scenes_seen;
    watchdog.GoLogIn();
    // 600 frames of 1/60 s give the flow 10 simulated seconds; a stuck one then fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 600 && watchdog.going_to_login(); ++i) {
        loop.tick(frame_seconds);
        // Keeps only changes of scene. Sampling starts after the first tick, when the table is
        // still active, hence its place at the head of the expected list.
        if (scenes_seen.empty() || scenes_seen.back() != scenes.active_scene_name())
            scenes_seen.push_back(scenes.active_scene_name());
    }

    ASSERT_FALSE(watchdog.going_to_login());
    EXPECT_EQ(scenes_seen, (std::vector<std::string>{"V_Player_Match_6", "V_Lobby", "V_LogIn"}));
    EXPECT_EQ(scene_manager.loaded_scenes().size(), 1u);
    EXPECT_EQ(emitted_names(), (std::vector<std::string>{"TimerOFF", "Room Exit"}));
    ASSERT_EQ(socket.emitted.size(), 2u);
    const Json& room_exit = socket.emitted[1].payload;
    EXPECT_EQ(json_text(room_exit, "RoomID"), "room-7") << room_exit.dump();
    EXPECT_EQ(json_text(room_exit, "AccountID"), "acc-1") << room_exit.dump();
    EXPECT_TRUE(session.queue_empty());
    EXPECT_EQ(socket.close_count, 1);
    // The account is blank by now, yet Room Exit carried "acc-1", so the payload must take the
    // identity before sign-out clears it.
    EXPECT_EQ(game_data.User_Account_ID, "");
}

} // namespace
} // namespace holdem::testing
