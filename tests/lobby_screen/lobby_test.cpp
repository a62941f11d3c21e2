// The lobby screen as the login screen leaves the player there.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/lobby/lobby.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/web/web_api_client.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "tests/net_web/watchdog_fakes.h"

#include <gtest/gtest.h>

namespace holdem::lobby {
namespace {

std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

struct LobbyFixture : ::testing::Test {
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, scene_names()};
    core::OpenScreens open_screens{scenes};
    core::GameData data;
    testing::ScriptedHttpClient http{loop};
    net::WebApiClient web{http, data};
    testing::FakePacketSender packets{loop, data};
    testing::FakeSceneSwitcher switcher;
    net::DualLoginCheck watchdog{loop, web, packets, switcher, data};
    present::AssetBundleLoader loader;
    std::vector<bool> busy;

    LobbyFixture() {
        loader.set_source(&assets);
        data.User_Name = "<b>Kim</b>";
        data.User_Total_Money = 1234567;
        data.User_Character = 8;
        data.Server_Sate = true;
        data.Node_Connection = true;
    }

    Lobby& open() {
        core::Scene* scene = scenes.load_scene("V_Lobby");
        return open_lobby_screen(*scene, LobbyServices{
                                             .screen = {loop, open_screens},
                                             .data = data,
                                             .watchdog = watchdog,
                                             .assets = loader,
                                             .set_busy = [this](bool shown) { busy.push_back(shown); },
                                         });
    }
    template <class T>
    T& view(std::string_view name) {
        return *scenes.active_scene()->find_by_name(name)->get<T>();
    }
};

TEST_F(LobbyFixture, ShowsThePlayerAsPlainTextWithMoneyAndCharacter) {
    open();
    EXPECT_EQ(view<core::Label>("Nickname").text(), core::escape_rich_text("<b>Kim</b>"));
    EXPECT_EQ(view<core::Label>("Money").text(), "1,234,567");
    const std::string character(core::enum_name(static_cast<core::Character_Name>(8)));
    EXPECT_EQ(view<core::Image>("Portrait").sprite(), "spritebundle/Character_2D/" + character + ".png");
}

TEST_F(LobbyFixture, StartsTheWatchdogAndEndsTheBusyIndicator) {
    EXPECT_FALSE(watchdog.polling());
    open();
    EXPECT_TRUE(watchdog.polling());
    EXPECT_EQ(busy, (std::vector<bool>{false}));
}

TEST_F(LobbyFixture, IsTheOpenLobbyForProcessWideHandlers) {
    Lobby& lobby = open();
    EXPECT_EQ(open_screens.find<Lobby>(), &lobby);
    scenes.load_scene("V_LogIn");
    EXPECT_EQ(open_screens.find<Lobby>(), nullptr);
}

} // namespace
} // namespace holdem::lobby
