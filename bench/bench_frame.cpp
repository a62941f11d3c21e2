// Cost of one client frame: the inbox, waiting sequences, updates and a scene walk; and the core's
// frame at a shipped nine-seat table while the cards are dealt.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_device.h"
#include "client/core/util/uniform_random.h"
#include "client/net/session/radis_connect.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/net/web/web_api_client.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/controller/table_events.h"
#include "client/table/controller/table_screen_events.h"
#include "client/table/table_components.h"
#include "common/log.h"
#include "tests/support/scripted/scripted_server.h"

#include <benchmark/benchmark.h>

namespace {

using namespace holdem::core;
using holdem::Json;

// Three costs are timed, all in simulated steps of 1/60 s: a tick with many waiting sequences and
// one posted job, a tick plus a walk over a small scene, and a tick of the real table screen
// during a deal. The endless coroutine here supplies the waiting sequences; its 0.05 s wait spans
// about three frames. For the table, a fixture wires session, services and scripted server
// together, and its deal() replays the server's messages with frames in between. The benchmark
// deals again, with the clock paused, whenever sixty frames have been used.
Sequence ticking(int& counter) {
    for (;;) {
        ++counter;
        co_await wait_seconds(0.05);
    }
}

void frame_with_sequences(benchmark::State& state) {
    FrameLoop loop;
    // The owner refers to the loop, so it is declared after it and destroyed before it.
    SequenceOwner owner{loop};
    int counter = 0;
    // The sequences start together with equal waits, so their wake-ups fall in the same frames:
    // with 1000 of them, roughly every third frame resumes them all and the frames between mostly
    // carry the posted job.
    for (int i = 0; i < state.range(0); ++i)
        owner.start(ticking(counter));
    for (auto _ : state) {
        loop.inbox().post(InboxLane::Realtime, [&counter] { ++counter; });
        loop.tick(1.0 / 60);
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(frame_with_sequences)->Arg(10)->Arg(100)->Arg(1000);

// A table-sized scene: nine seats, each with labels and an animated character.
void frame_with_animated_scene(benchmark::State& state) {
    FrameLoop loop;
    Scene scene("Table", 3);
    // The tree holds 37 nodes: the canvas, nine seats and three children under each seat.
    Node& canvas = scene.add_root("Canvas");
    for (int seat = 0; seat < 9; ++seat) {
        Node& view = canvas.add_child("Seat" + std::to_string(seat));
        view.add_child("Name").add<Label>().set_text("<color=#FFCC00>player</color>");
        view.add_child("Chips").add<Label>().set_text("1,000,000");
        auto& character = view.add_child("Character").add<SkeletalAnimation>();
        character.set_clips({{"idle", 2.0}});
        character.play("idle", AnimationLoop::Loop);
    }
    int visited = 0;
    for (auto _ : state) {
        loop.tick(1.0 / 60);
        scene.visit([&visited](Node&) { ++visited; });
    }
    benchmark::DoNotOptimize(visited);
}
BENCHMARK(frame_with_animated_scene);

// Names the nine-seat table as the active scene and finishes a load request at once without
// loading, so nothing that goes through the switcher can replace the table being measured.
class StaySwitcher final : public holdem::net::SceneSwitcher {
public:
    std::string active_scene_name() const override { return "H_Player_Match_9"; }
    Sequence LoadSceneAsync(Scene_Index) override { co_return; }
};

// The scene manager is given the name of every enum entry, and deal() later asks for its scene by
// such a name.
std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : enum_entries(Scene_Index{}))
        names.emplace_back(name);
    return names;
}

// The shipped nine-seat table with its screen open over the scripted server, seated at seat 0.
struct NineSeatTable {
    // The order of these members matters. They are constructed from top to bottom, and later ones
    // take earlier ones as arguments: the session needs loop, server, data, device and switcher,
    // and the watchdog needs the session and web. Destruction runs the other way, so users go
    // before what they use.
    FrameLoop loop;
    FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    SceneManager scenes{loop, assets, scene_names()};
    OpenScreens open_screens{scenes};
    GameData data;
    testing::FakeDevice device;
    holdem::test_support::ScriptedServer server{loop};
    StaySwitcher switcher;
    holdem::net::Radis_Connect session{loop, server, data, device, switcher};
    holdem::net::WebApiClient web{server, data};
    holdem::net::DualLoginCheck watchdog{loop, web, session, switcher, data};
    holdem::present::AssetBundleLoader loader;
    holdem::table::TableScreenEvents screen_events{server};
    Well512 random{16};
    MemoryPreferenceStore preferences;

    NineSeatTable() {
        // The empty sink drops log messages, which keeps the cost of writing them out of the timed
        // frames.
        holdem::set_log_sink([](holdem::LogLevel, std::string_view) {});
        holdem::table::register_table_components();
        loader.set_source(&assets);
        holdem::present::AssetBundleLoader::instance().set_source(&assets);
        data.attach_settings(preferences, language_english);
        data.clientSaveData = ClientSaveData{};
        data.Sever = "http://127.0.0.1:8080/";
        data.User_Account_ID = "7";
        data.User_Name = "Kim";
        data.Room_MaxMember = 9;
        data.Room_Type = "9";
        data.Room_BuyIn = 100000;
        data.User_InGameChips = 100000;
        // The connected state is set by hand, since no handshake takes place here.
        session.Connection = true;
        holdem::table::register_table_events(session, open_screens);
    }
    // The shared loader outlives this fixture, so its pointer to the assets member is cleared
    // before that member is destroyed.
    ~NineSeatTable() { holdem::present::AssetBundleLoader::instance().set_source(nullptr); }

    // Advances simulated time: 12 frames are 0.2 s and 30 frames are half a second, however long
    // they take to run.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.tick(1.0 / 60);
    }

    // Opens the table again and plays a full table's hand start to its first throws.
    void deal() {
        data.Room_Index = 0;
        data.Room_ID = "Free9.1";
        // Loading the scene anew gives each deal a new table; a null result means the scene could
        // not be loaded and ends the run with an exception.
        Scene* scene = scenes.load_scene("H_Player_Match_9");
        if (!scene)
            throw std::runtime_error("no H_Player_Match_9 scene");
        holdem::table::open_table_screen(*scene, services());
        // Frames run after each group of messages, so the screen works through one stage before
        // the next arrives.
        frames(2);
        Json stacks = Json::object();
        // Players arrive one message per seat, closed by the END message below. The same loop
        // fills the stacks under the keys "0" to "8", which "Set Blind" then sends as UserMoney.
        for (int seat = 0; seat < 9; ++seat) {
            server.deliver("PlayerList", Json{{"Index", seat},
                                              {"Member", 9},
                                              {"Name", "Player" + std::to_string(seat)},
                                              {"Chip", 100000},
                                              {"CharacterNumber", seat},
                                              {"Participation", "Participation"},
                                              {"State", "Idle"}});
            stacks[std::to_string(seat)] = 100000;
        }
        server.deliver("PlayerList", Json{{"END", true}});
        frames(12);
        server.deliver("All Ready", Json::object());
        frames(12);
        server.deliver("Set Blind", Json{{"UserMoney", stacks},
                                         {"Dealer", 0},
                                         {"SBlind", 1},
                                         {"BBlind", 2},
                                         {"BlindMoney", 2000},
                                         {"PBlind", Json::array()},
                                         {"Blind", "1000/2000"}});
        frames(30);
        // The list starts at seat 1, the small blind, and ends with the dealer at seat 0. No
        // frames follow this message, so the dealing itself is left for the caller to time.
        server.deliver("CardSetting", Json{{"IsPlay", true},
                                           {"List", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 0})},
                                           {"LCard", "S14"},
                                           {"RCard", "H13"}});
    }

    // The services point back into this fixture, so it must outlive the screen opened with them.
    // Busy and music callbacks do nothing.
    holdem::table::TableServices services() {
        return holdem::table::TableServices{
            .screen = {loop, open_screens},
            .data = data,
            .session = session,
            .web = web,
            .watchdog = watchdog,
            .assets = loader,
            .device = device,
            .screen_events = screen_events,
            .random = &random,
            .set_busy = [](bool) {},
            .stop_lobby_music = [] {},
            .hooks = {},
        };
    }
};

// Every measured frame lies in the first second of dealing eighteen cards at a full nine-seat table:
// the throws flying, the seats' figures and rings, the table's own updates.
void frame_at_nine_seat_table_mid_deal(benchmark::State& state) {
    // Building the table and the first deal happen before the loop and are not timed.
    NineSeatTable table;
    table.deal();
    int dealt_frames = 0;
    for (auto _ : state) {
        // Sixty frames of 1/60 s make up the one second. The frame after that would fall outside
        // it, so a new deal is set up with the clock stopped and the count starts over.
        if (dealt_frames == 60) {
            state.PauseTiming();
            table.deal();
            dealt_frames = 0;
            state.ResumeTiming();
        }
        table.loop.tick(1.0 / 60);
        ++dealt_frames;
    }
}
BENCHMARK(frame_at_nine_seat_table_mid_deal);

} // namespace

BENCHMARK_MAIN();
