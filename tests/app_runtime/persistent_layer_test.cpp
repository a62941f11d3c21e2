/*
 * Checks the nodes that outlive a scene change: the notice banner, the busy indicator and, when
 * asked for, the developer panel. Each test builds a whole ClientRuntime on a fake device with
 * create, switches scenes with load, and looks the nodes up in the persistent scene. Time is
 * advanced by fixed ticks instead of waiting, so animations can be checked after a known number of
 * frames.
 */
#include "client/app/runtime/client_runtime.h"
#include "client/core/frame/time.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/startup/server_order_manager.h"
#include "client/core/startup/test_text_field.h"
#include "client/core/testing/fake_device.h"
#include "client/net/session/notice_banner.h"
#include "client/net/session/radis_connect.h"
#include "client/present/busy/loading_circle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace holdem::app {
namespace {

namespace fs = std::filesystem;

// A runtime whose servers are a closed loopback port; scenes are loaded directly, not reached.
class PersistentLayer : public ::testing::Test {
protected:
    // The configuration folder is named after the running test and emptied first, so settings
    // saved by another test or an earlier run cannot change the result.
    void create(core::DeveloperTools tools = core::DeveloperTools::Off) {
        const fs::path config = fs::path(HOLDEM_BINARY_DIR) / "test-config" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(config);
        ClientOptions options;
        options.assets_root = fs::path(HOLDEM_SOURCE_DIR) / "assets";
        options.config_folder = config;
        options.arguments = {"--web-api=http://127.0.0.1:9/RevevuVav/",
                             "--realtime=ws://127.0.0.1:9/socket.io/?EIO=4&transport=websocket"};
        // Has to happen before the options are moved into the runtime below.
        if (tools == core::DeveloperTools::On)
            options.arguments.push_back("--developer-tools");
        std::string error;
        runtime = ClientRuntime::create(std::move(options), device, {}, error);
        ASSERT_TRUE(runtime) << error;
    }
    // Two frames run after the switch, so the checks see a scene that has already been ticked.
    void load(std::string_view scene) {
        ASSERT_TRUE(runtime->scenes().load_scene(scene)) << scene;
        frames(2);
    }
    // Each tick is a sixtieth of a second, so frames(12) advances 0.2 seconds.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime->tick(1.0 / 60);
    }
    core::Node* persistent(std::string_view name) { return runtime->scenes().persistent_scene().find(name); }
    // Keeps the order of the scene's roots, which the tests compare along with the names.
    std::vector<std::string> persistent_roots() {
        std::vector<std::string> names;
        for (core::Node* root : runtime->scenes().persistent_scene().roots())
            names.push_back(root->name());
        return names;
    }

    // Declared before the runtime, so that the runtime is destroyed while the device it was given
    // still exists.
    core::testing::FakeDevice device;
    std::unique_ptr<ClientRuntime> runtime;
};

// Compares node addresses, not just names: a layer rebuilt on a scene change would still offer the
// right names. The list of scenes crosses between the vertical and horizontal layouts in both
// directions.
TEST_F(PersistentLayer, CreatedOnceAndKeptAcrossEveryScene) {
    create();
    core::Node* banner = persistent("NoticeBanner");
    core::Node* busy = persistent("LoadingCircle");
    ASSERT_TRUE(banner);
    ASSERT_TRUE(busy);
    for (std::string_view scene : {"V_LogIn", "V_Lobby", "H_Lobby", "H_LogIn"}) {
        load(scene);
        EXPECT_EQ(persistent("NoticeBanner"), banner) << scene;
        EXPECT_EQ(persistent("LoadingCircle"), busy) << scene;
    }
    EXPECT_EQ(persistent_roots(), (std::vector<std::string>{"NoticeBanner", "LoadingCircle"}))
        << "no developer panel unless the developer tools are on";
}

// The overlay is not reloaded with the scene, so the same nodes must take a new size when the
// layout changes. Going from 1920x1080 to 1080x1920 in one run shows a size that was set once and
// kept.
TEST_F(PersistentLayer, OverlayCoversTheCanvasOfEachLayout) {
    create();
    for (auto [scene, size] :
         {std::pair{"H_Lobby", core::Vec2{1920, 1080}}, std::pair{"V_LogIn", core::Vec2{1080, 1920}}}) {
        load(scene);
        for (const char* path : {"LoadingCircle/Canvas", "LoadingCircle/Canvas/Dim"}) {
            core::Node* node = runtime->scenes().persistent_scene().find(path);
            ASSERT_TRUE(node) << path;
            EXPECT_EQ(node->size(), size) << scene << " " << path;
        }
    }
}

TEST_F(PersistentLayer, BusyIndicatorDimsSpinsAndFlips) {
    create();
    load("V_Lobby");
    auto& busy = present::LoadingCircle::instance();
    // The test switches the indicator through instance() but watches the layer's nodes, so both
    // must belong to the same object for the checks below to mean anything.
    EXPECT_EQ(&busy.node(), persistent("LoadingCircle")) << "the layer's indicator, not a new one";
    core::Node* canvas = persistent("LoadingCircle/Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->active_self());

    busy.On();
    EXPECT_TRUE(canvas->active_self());
    const auto* dim = canvas->find("Dim")->get<core::Image>();
    ASSERT_TRUE(dim);
    // An alpha of 150 out of 255, about 0.59, leaves the scene visible behind the dimming.
    EXPECT_DOUBLE_EQ(dim->color().a, 150.0 / 255.0);
    // After 0.2 seconds both angles must have gone negative. Only the sign is checked, so the
    // speeds may change but not the directions.
    frames(12);
    EXPECT_LT(canvas->find("Circle")->rotation().z, 0) << "the circle turns";
    EXPECT_LT(canvas->find("Chip")->rotation().y, 0) << "the chip flips";

    load("H_Lobby"); // the lobby switches the indicator off when it opens
    EXPECT_FALSE(canvas->active_self());
}

TEST_F(PersistentLayer, NoticeShowsEscapedOverAnyScene) {
    create();
    load("V_LogIn");
    // The text holds markup on purpose: with plain words, a banner that skipped the escaping could
    // pass the comparison below.
    const std::string text = "Maintenance at <color=#FF0000>04:00</color>";
    runtime->notices().Enqueue(text);
    core::Node* banner = persistent("NoticeBanner");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->active_self());
    EXPECT_EQ(banner->find("Text")->get<core::Label>()->text(), core::escape_rich_text(text));
    load("V_Lobby");
    EXPECT_TRUE(banner->active_self()) << "the notice stays through the scene change";
}

TEST_F(PersistentLayer, DeveloperToolsMakeOneLogPanelAndOneSetOfControls) {
    create(core::DeveloperTools::On);
    load("V_LogIn");
    load("V_Lobby");
    // The whole list is compared after two scene loads, so a second panel would show up as an
    // extra root. The panel's place between the other two is part of the expectation.
    EXPECT_EQ(persistent_roots(),
              (std::vector<std::string>{"NoticeBanner", "TestTextField", "LoadingCircle"}));
    auto* panel = core::find_instance<core::TestTextField>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->Show);
    ASSERT_FALSE(panel->TextField.empty());

    // Follows a line from the session to the first row of the panel, where it appears with its
    // number, starting at 0, in front.
    runtime->session().debug_line("RoomsInfo - Start");
    EXPECT_EQ(panel->TextField[0]->text(), "0: RoomsInfo - Start");

    // The controls found process-wide must be the ones on the panel's own node, not a second set.
    ASSERT_EQ(core::ServerOrderManager::first(),
              persistent("TestTextField")->get<core::ServerOrderManager>());
    // The buttons must act on the time of the runtime's own loop: the first doubles its scale, the
    // second puts it back to exactly 1.
    persistent("TestTextField")->find("TimeFaster")->get<core::Button>()->click();
    EXPECT_DOUBLE_EQ(runtime->loop().time().time_scale(), 2.0);
    persistent("TestTextField")->find("TimeDefault")->get<core::Button>()->click();
    EXPECT_DOUBLE_EQ(runtime->loop().time().time_scale(), 1.0);
}

} // namespace
} // namespace holdem::app
