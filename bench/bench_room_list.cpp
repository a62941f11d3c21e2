// Rebuilding the lobby's room list from a "RoomsInfo" answer: reading the rooms, filtering and
// sorting them, making a slot of the template for each, and the frame that removes the old slots.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_device.h"
#include "client/lobby/lobby.h"
#include "client/lobby/lobby_events.h"
#include "client/net/session/radis_connect.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/net/web/web_api_client.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/present_components.h"
#include "tests/support/scripted/scripted_server.h"

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>

namespace {

using namespace holdem;

// A lobby screen is opened on its real scene, with a scripted server in place of the network, and
// each timed iteration delivers the same room list and runs one frame. The fixture wires up
// session, services and scene and lets the screen settle before timing starts. The room data is
// generated by arithmetic on the index, so every run gets the same rooms. This switcher reports
// the lobby as active and completes load requests without loading, which keeps the lobby in place.
class StaySwitcher final : public net::SceneSwitcher {
public:
    std::string active_scene_name() const override { return "V_Lobby"; }
    core::Sequence LoadSceneAsync(core::Scene_Index) override { co_return; }
};

// Supplies the scene manager with the name of every enum entry; the fixture loads "V_Lobby"
// through that manager.
std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

// Rooms of both sizes and every rank, buy-ins in no order, a tenth of them locked.
Json rooms_info(int count) {
    constexpr std::array ranks{"Free", "Beginner", "Junior", "Amature", "Expert", "Master", "Champion"};
    Json payload = Json::object();
    // The index at the end of the key keeps keys unique. Room 13 becomes "Champion9.13" with 13 %
    // 9 = 4 members and a buy-in of 100000 * (1 + 47) = 4,800,000, as 13 * 7919 = 102947 leaves 47
    // modulo 50. Buy-ins run from 100,000 to 5,000,000, and no room is full because i % seats
    // stays below seats. Locked rooms have even indexes and so six seats. The product i * 7919 is
    // an int and fits up to an index of about 271,000.
    for (int i = 0; i < count; ++i) {
        const int seats = i % 2 ? 9 : 6;
        const bool secret = i % 10 == 0;
        payload[std::string(ranks[i % 7]) + std::to_string(seats) + "." + std::to_string(i)] =
            Json{{"RoomRank", ranks[i % 7]},   {"MaxMember", seats},
                 {"CurrentMember", i % seats}, {"BuyIn", 100000 * (1 + (i * 7919) % 50)},
                 {"Secret", secret},           {"Password", secret ? "****" : ""},
                 {"Speed", i % 3 == 0},        {"IsAnte", i % 4 == 0}};
    }
    return payload;
}

// Members are built in the order written and destroyed in reverse. The session and the watchdog
// take earlier members as arguments, so moving one above what it uses would hand over an object
// not yet constructed.
struct LobbyOnScene {
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, scene_names()};
    core::OpenScreens open_screens{scenes};
    core::GameData data;
    core::testing::FakeDevice device;
    test_support::ScriptedServer server{loop};
    StaySwitcher switcher;
    net::Radis_Connect session{loop, server, data, device, switcher};
    net::WebApiClient web{server, data};
    net::DualLoginCheck watchdog{loop, web, session, switcher, data};
    present::AssetBundleLoader loader;
    lobby::Lobby* lobby = nullptr;

    // The benchmark library may call the benchmark function several times, building this fixture
    // anew each time. The static local makes the component registration run just once per process,
    // while the rest of the setup is repeated for each fixture.
    LobbyOnScene() {
        // The slot templates carry translated captions, as the client has them.
        static const bool registered = (present::register_present_components(), true);
        (void)registered;
        loader.set_source(&assets);
        data.clientSaveData = core::ClientSaveData{};
        data.User_Name = "Kim";
        session.Connection = true;
        // The events are registered before any "RoomsInfo" message is delivered, so a handler is
        // in place when the first one arrives.
        lobby::register_lobby_events(session, open_screens, {});
        core::Scene* scene = scenes.load_scene("V_Lobby");
        if (!scene)
            throw std::runtime_error("no V_Lobby scene under " HOLDEM_SOURCE_DIR "/assets");
        // The screen exists only once the scene is loaded, so the member is a pointer that starts
        // null and is set here.
        lobby = &lobby::open_lobby_screen(*scene, lobby::LobbyServices{
                                                      .screen = {loop, open_screens},
                                                      .data = data,
                                                      .session = session,
                                                      .web = web,
                                                      .watchdog = watchdog,
                                                      .assets = loader,
                                                      .device = device,
                                                      .set_busy = {},
                                                      .translate = {},
                                                      .play_start_push = {},
                                                      .play_room_select = {},
                                                      .play_push = {},
                                                      .set_orientation = {},
                                                      .swap_alarm_resolution = {},
                                                      .set_master_volume = {},
                                                      .set_music_volume = {},
                                                      .set_effects_volume = {},
                                                      .customer_service_url = {},
                                                      .deposit_url = {},
                                                  });
        // Ten frames, a sixth of a second of simulated time, let the work of opening the screen
        // run before anything is measured.
        for (int i = 0; i < 10; ++i)
            loop.tick(1.0 / 60);
    }
};

void rebuild_room_list(benchmark::State& state) {
    LobbyOnScene lobby;
    // The payload is built once outside the loop, so generating it is not part of the figure.
    const Json payload = rooms_info(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Delivery and tick are timed together. A rebuild leaves its old slots to the frame, so
        // without the tick they would pile up and their removal would go unmeasured.
        lobby.server.deliver("RoomsInfo", payload);
        lobby.loop.tick(1.0 / 60);
    }
    // Checks after timing that no room was filtered out or lost: with the argument 1000 the list
    // must hold exactly 1000 slots, otherwise the run is reported as an error instead of a time
    // for less work.
    if (lobby.lobby->room_slots().size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the list does not hold every room");
}
BENCHMARK(rebuild_room_list)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
