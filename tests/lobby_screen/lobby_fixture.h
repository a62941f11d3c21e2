/*
 * Wires a lobby from session, web and scene objects whose outer edges are scripted, so that a test
 * can drive it by setting state, opening a scene, ticking frames and reading labels back. Session
 * data, `answers` and `silent` belong before open(), because opening already reads the data and
 * sends web calls. Queued packets and web answers move when frames() or settle() ticks the loop,
 * while deliver() hands an event straight to the registered handlers. Sound, volume, orientation
 * and busy callbacks append to vectors here, which a test clears itself when it wants a fresh
 * count.
 */
#pragma once

// A lobby on the real V_Lobby scene, its handlers registered as the client registers them, over a
// fake realtime connection and a scripted web API.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_device.h"
#include "client/lobby/lobby.h"
#include "client/lobby/lobby_events.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/web/web_api_client.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "tests/net_session/session_fakes.h"
#include "tests/net_web/watchdog_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace holdem::lobby::testing {

// The list is read from the Scene_Index enumeration, so a scene added there is known to the scene
// manager without an edit here.
inline std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

// Members are constructed from top to bottom and destroyed in reverse, and later ones are built
// from earlier ones: `session` takes `loop`, `server`, `data`, `device` and `switcher`. Moving a
// member below one that is constructed from it would hand over an object that does not exist yet.
struct LobbyFixture : ::testing::Test {
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    // Before the scenes: a panel that keeps what it holds when its scene goes writes here.
    core::GameData data;
    core::MemoryPreferenceStore preferences;
    core::SceneManager scenes{loop, assets, scene_names()};
    core::OpenScreens open_screens{scenes};
    core::testing::FakeDevice device;
    test_support::ScriptedServer server{loop};
    net::testing::InstantSceneSwitcher switcher;
    net::Radis_Connect session{loop, server, data, device, switcher};
    holdem::testing::ScriptedHttpClient http{loop};
    net::WebApiClient web{http, data};
    net::DualLoginCheck watchdog{loop, web, session, switcher, data};
    present::AssetBundleLoader loader;
    // Web answers by endpoint; an endpoint without one fails at once (no HTTP answer), one in
    // `silent` is never answered.
    std::map<std::string, std::string> answers;
    std::set<std::string> silent;
    // The values passed to set_busy, in call order: front() is the first since the last clear,
    // back() the state the indicator ended in.
    std::vector<bool> busy;
    std::vector<std::string> sounds;
    std::vector<bool> orientations;
    std::vector<double> volumes;
    std::vector<double> music_volumes;
    std::vector<double> effect_volumes;
    std::vector<bool> alarm_swaps;
    // Read when open() builds the services, so a test that wants another address sets it first.
    std::string customer_service_url = "https://help.example/";
    // Set by the callback given to register_lobby_events and not reset by the fixture.
    bool send_table_to_lobby = false;
    // Null until open(), then the lobby opened last. Loading another scene does not reset it, so
    // use it only while that lobby's scene is active.
    Lobby* lobby = nullptr;

    // Starts from a signed-in player with both connections up. The event handlers are registered
    // once here rather than in open(), which a test may call several times over the same session.
    LobbyFixture() {
        loader.set_source(&assets);
        data.attach_settings(preferences, core::language_english);
        data.clientSaveData = core::ClientSaveData{};
        data.Sever = "http://127.0.0.1:8080/";
        data.User_Account_ID = "7";
        data.User_Name = "Kim";
        data.User_UniqueID = "uuid-7";
        data.User_Total_Money = 1'000'000;
        data.Server_Sate = true;
        data.Node_Connection = true;
        session.Connection = true;
        // Both HTTP hooks look at the containers when a request is made, so a test can change
        // `silent` or `answers` between two openings. Matching by the end of the URL keeps the
        // server address out of the tests.
        http.hold = [this](const core::HttpRequest& request) {
            return std::any_of(silent.begin(), silent.end(), [&request](const std::string& endpoint) {
                return request.url.ends_with(endpoint);
            });
        };
        // The first match in map order wins. With keys "A/B.php" and "B.php", a URL ending in
        // "A/B.php" matches both and gets the former's body.
        http.script = [this](const core::HttpRequest& request) -> std::optional<std::string> {
            for (const auto& [endpoint, body] : answers)
                if (request.url.ends_with(endpoint))
                    return body;
            return std::nullopt;
        };
        register_lobby_events(session, open_screens,
                              {.send_table_to_lobby = [this] { send_table_to_lobby = true; }});
    }

    // Loads the scene and builds a lobby on it, so calling it again within one test gives a newly
    // built lobby over the same session data.
    Lobby& open(std::string_view scene_name = "V_Lobby") {
        core::Scene* scene = scenes.load_scene(scene_name);
        // The translation wraps the English text in brackets, "Close" becoming "[Close]", which
        // lets a check tell translated text from fixed text.
        lobby = &open_lobby_screen(
            *scene,
            LobbyServices{
                .screen = {loop, open_screens},
                .data = data,
                .session = session,
                .web = web,
                .watchdog = watchdog,
                .assets = loader,
                .device = device,
                .set_busy = [this](bool shown) { busy.push_back(shown); },
                .translate = [](core::TranslationKey text) { return "[" + std::string(text.english) + "]"; },
                .play_start_push = [this] { sounds.emplace_back("StartPush"); },
                .play_room_select = [this] { sounds.emplace_back("RoomSelect"); },
                .play_push = [this] { sounds.emplace_back("Push"); },
                .set_orientation = [this](bool horizontal) { orientations.push_back(horizontal); },
                .swap_alarm_resolution = [this](bool horizontal) { alarm_swaps.push_back(horizontal); },
                .set_master_volume = [this](double volume) { volumes.push_back(volume); },
                .set_music_volume = [this](double volume) { music_volumes.push_back(volume); },
                .set_effects_volume = [this](double volume) { effect_volumes.push_back(volume); },
                .customer_service_url = customer_service_url,
                .deposit_url = "https://pay.example/deposit_money.jsp",
            });
        return *lobby;
    }

    // `seconds` is the length of one tick, not of the whole run: frames(2, 0.1) advances 0.2 s,
    // and the 20 default ticks of settle() advance a third of a second.
    void frames(int count = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            loop.tick(seconds);
    }
    // Lets every queued packet leave (one a frame) and every web answer arrive.
    void settle() { frames(20); }

    // Searches the active scene, whichever was loaded last. Hidden nodes are found too, which is
    // what lets shown() answer false for them.
    core::Node& node(std::string_view name) {
        core::Node* found = scenes.active_scene()->find_by_name(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool shown(std::string_view name) { return node(name).active_self(); }
    std::string text(std::string_view name) { return node(name).get<core::Label>()->text(); }
    // A click that reports false fails the test, so a later check cannot pass merely because the
    // press did nothing.
    void click(std::string_view name) { EXPECT_TRUE(node(name).get<core::Button>()->click()) << name; }

    // The calls made to an endpoint, in order.
    std::vector<const core::HttpRequest*> calls(std::string_view endpoint) const {
        // The result points into http.requests, so read it before more requests are made or the
        // list is cleared.
        std::vector<const core::HttpRequest*> found;
        for (const auto& request : http.requests)
            if (request.url.ends_with(endpoint))
                found.push_back(&request);
        return found;
    }
    static std::string field(const core::HttpRequest& request, std::string_view name) {
        if (request.form)
            for (const auto& part : *request.form)
                if (part.name == name)
                    return part.value;
        return "<none>";
    }
    // A recorded answer of tests/lobby_screen/answers/.
    static std::string recorded(std::string_view name) {
        std::ifstream in(std::string(HOLDEM_SOURCE_DIR "/tests/lobby_screen/answers/") + std::string(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> sent() const { return server.emitted_names(); }
    // Counts exact name matches since the last clear_sent(); each comparison adds 1 or 0.
    int count_sent(std::string_view name) const {
        int n = 0;
        for (const auto& e : server.emitted)
            n += e.event == name;
        return n;
    }
    // Searches from the newest packet back. The reference points into server.emitted, so it must
    // not be kept across clear_sent().
    const Json& last_sent(std::string_view name) const {
        for (auto it = server.emitted.rbegin(); it != server.emitted.rend(); ++it)
            if (it->event == name)
                return it->payload;
        // Static because the function returns a reference, which must stay valid after the call
        // when nothing was sent.
        static const Json none;
        return none;
    }
    void clear_sent() { server.emitted.clear(); }
    void deliver(const std::string& event, const Json& payload) { server.deliver(event, payload); }

    // The hold'em panel open on the room list, after a limit check that allows play.
    void open_holdem_panel() {
        // Set before open(), because the opening runs a limit check of its own. The first settle()
        // lets that one finish, so the check started by the button is not mixed up with it.
        answers["Limit/Player_LimitInfo.php"] = R"({"player_limitinfo":{"retCode":1}})";
        open();
        settle();
        click("HoldemButton");
        settle();
        // A failed ASSERT leaves this helper but not the test that called it, which then carries
        // on.
        ASSERT_TRUE(shown("HoldemPanel"));
        // Drops the packets of the opening and of the panel, so that later counts start from zero.
        clear_sent();
    }
};

// A "RoomsInfo" room-list answer with the named rooms.
inline Json room(const char* rank, int seats, int current, int buy_in, bool secret = false) {
    // A secret room comes with a masked password rather than an empty one.
    return Json{{"RoomRank", rank}, {"MaxMember", seats}, {"CurrentMember", current},
                {"BuyIn", buy_in},  {"Secret", secret},   {"Password", secret ? "****" : ""},
                {"Speed", false},   {"IsAnte", false}};
}

} // namespace holdem::lobby::testing
