/*
 * Builds a complete table screen in memory and lets a test drive it packet by packet and frame by
 * frame. A test first calls open() or open_scene(), which set the table that local() and view()
 * read, then sends server events with deliver() and moves time on with frames(), run_for() or
 * settle(). Results are read from the scene's nodes, the shared game data, the events the client
 * emitted, the log lines and the hook calls. The hooks are recorders, so a test sees that the
 * screen asked for something without that step being carried out.
 */
#pragma once

// A table screen on a table scene, its handlers registered as the client registers them, over the
// scripted server (realtime and web). Time is the frame loop's.
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_device.h"
#include "client/core/util/uniform_random.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/web/web_api_client.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/controller/table_events.h"
#include "client/table/controller/table_screen_events.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "client/table/table_components.h"
#include "common/log.h"
#include "tests/net_session/session_fakes.h"
#include "tests/table_screen/fixture_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace holdem::table {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SeatMoney for failures to print the slot and value.
inline void PrintTo(const SeatMoney& money, std::ostream* out) {
    *out << "{slot " << money.slot << ": " << money.value << "}";
}
} // namespace holdem::table

namespace holdem::table::testing {

// The names come from the enum's own entries, so the scene manager here follows Scene_Index
// without a second list to maintain.
inline std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

// What the hooks were asked, in order: the hook's name and the event it got.
struct HookCall {
    std::string hook;
    // Holds null for hooks that get no event, a number for "BettingTurn" and a boolean for
    // "BigBlindOrNextGameButton".
    Json payload;
};

// Members are built in the order they are declared and destroyed in reverse. The loop, the server
// and the data therefore stand before the session, web client and watchdog that are given them.
struct TableFixture : ::testing::Test {
    static constexpr double frame = 1.0 / 60;

    core::FrameLoop loop;
    // Reads the project's assets folder, with entries in its overlay map added by path; open()
    // puts its generated scene there.
    OverlayAssets assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, scene_names()};
    core::OpenScreens open_screens{scenes};
    core::GameData data;
    core::testing::FakeDevice device;
    test_support::ScriptedServer server{loop};
    net::testing::InstantSceneSwitcher switcher;
    net::Radis_Connect session{loop, server, data, device, switcher};
    net::WebApiClient web{server, data};
    net::DualLoginCheck watchdog{loop, web, session, switcher, data};
    present::AssetBundleLoader loader;
    TableScreenEvents screen_events{server};
    // The seed is fixed, so random choices come out the same in every run.
    core::Well512 random{16};
    core::MemoryPreferenceStore preferences;
    std::vector<std::string> log_lines;
    std::vector<HookCall> hook_calls;
    std::vector<bool> busy;
    int lobby_music_stops = 0;
    // Null until a table is opened, so local() and view() may only be used after that.
    HoldemMainScript* table = nullptr;

    TableFixture() {
        // The sink writes into this fixture's log_lines, which is why the destructor has to
        // replace it.
        set_log_sink([this](LogLevel, std::string_view line) { log_lines.emplace_back(line); });
        register_table_components();
        loader.set_source(&assets);
        // The chip pile takes its templates from the process-wide loader.
        present::AssetBundleLoader::instance().set_source(&assets);
        data.attach_settings(preferences, core::language_english);
        data.clientSaveData = core::ClientSaveData{};
        // Card fanning is off so that a deal does not open the squeeze overlay; the squeeze tests
        // turn it on before they open the table.
        data.clientSaveData->usingCardFanning = false;
        data.Sever = "http://127.0.0.1:8080/";
        data.User_Account_ID = "7";
        data.User_Name = "Kim";
        data.User_Character = 3;
        data.Server_Sate = true;
        data.Node_Connection = true;
        data.Room_Type = "6";
        data.Room_Rank = "Free";
        data.Room_BuyIn = 100000;
        data.Room_Blind = 2000;
        data.User_InGameChips = 100000;
        data.User_BuyInValue = 100000;
        // Marked as connected by hand, like the flags in the data above, since no real connection
        // is made.
        session.Connection = true;
        register_table_events(session, open_screens);
    }

    // The process-wide loader and the log sink outlive the fixture and both point into it. They
    // are detached here, so that a later test or log line does not reach destroyed members.
    ~TableFixture() override {
        present::AssetBundleLoader::instance().set_source(nullptr);
        set_log_sink([](LogLevel level, std::string_view line) {
            std::cerr << '[' << log_level_name(level) << "] " << line << '\n';
        });
    }
    // Matches a whole line exactly, not a part of one.
    bool logged(std::string_view line) const {
        return std::find(log_lines.begin(), log_lines.end(), line) != log_lines.end();
    }

    // Every hook records its call.
    TableHooks recording_hooks() {
        TableHooks hooks;
        // Makes a recorder for hooks that receive an event. The name is captured by value because
        // the recorder lives on after this call has returned.
        auto event = [this](std::string name) {
            return [this, name](HoldemMainScript&, const Json& payload) {
                hook_calls.push_back({name, payload});
            };
        };
        // The same for hooks without an event, which record a null payload.
        auto action = [this](std::string name) {
            return [this, name](HoldemMainScript&) { hook_calls.push_back({name, Json()}); };
        };
        hooks.Betting = event("Betting");
        hooks.BettingTurn = [this](HoldemMainScript&, double start) {
            hook_calls.push_back({"BettingTurn", Json(start)});
        };
        hooks.ACTION = event("ACTION");
        hooks.RankSetting = event("RankSetting");
        hooks.RoundEnd = event("RoundEnd");
        hooks.GameEnd = event("GameEnd");
        hooks.FoldEnd = event("FoldEnd");
        hooks.EndDataReset = action("EndDataReset");
        hooks.ChangeParticipationType = event("ChangeParticipationType");
        hooks.RebuyCheck = event("RebuyCheck");
        hooks.BigBlindRequest = event("BigBlindRequest");
        hooks.ReadyAgain = event("ReadyAgain");
        hooks.IsChangeRoom = event("IsChangeRoom");
        hooks.IsTournamentEnd = event("IsTournamentEnd");
        hooks.Room_Clear_And_Move = event("Room_Clear_And_Move");
        hooks.Move_Room = action("Move_Room");
        hooks.GoLobby = action("GoLobby");
        hooks.DisConnect = event("DisConnect");
        hooks.BigBlindOrNextGameButton = [this](HoldemMainScript&, bool big) {
            hook_calls.push_back({"BigBlindOrNextGameButton", Json(big)});
        };
        hooks.ResetPanel = action("ResetPanel");
        hooks.EMOTICON = event("EMOTICON");
        hooks.SPEECH = event("SPEECH");
        return hooks;
    }

    // The hooks are a parameter while everything else is the fixture's own, so a derived fixture
    // can open a table with other hooks. The two callbacks capture this, so the screen must not
    // call them once the fixture is gone.
    TableServices services(TableHooks hooks) {
        return TableServices{
            .screen = {loop, open_screens},
            .data = data,
            .session = session,
            .web = web,
            .watchdog = watchdog,
            .assets = loader,
            .device = device,
            .screen_events = screen_events,
            .random = &random,
            .set_busy = [this](bool shown) { busy.push_back(shown); },
            .stop_lobby_music = [this] { ++lobby_music_stops; },
            .hooks = std::move(hooks),
        };
    }

    // The table scene of that size, seated at `seat` (the table size or more: watching).
    HoldemMainScript& open(int seats = 6, int seat = 0, std::string room = "Free6.1") {
        // The size, seat and room id go into the data before the screen is opened, because they
        // are not passed to it in any other way.
        data.Room_MaxMember = seats;
        data.Room_Type = std::to_string(seats);
        data.Room_Index = seat;
        data.Room_ID = std::move(room);
        const std::string name = "H_Player_Match_" + std::to_string(seats);
        assets.overlay["scenes/" + name + ".json"] = fixture_scene_text(name, seats);
        core::Scene* scene = scenes.load_scene(name);
        EXPECT_NE(scene, nullptr);
        // The generated scene gets its sound list component here, before the screen is opened on
        // it.
        scene->find("Canvas/PlayerMatchSFXList")->add<PlayerMatchSFXList>();
        table = &open_table_screen(*scene, services(recording_hooks()));
        return *table;
    }

    // One of the four table scenes as it ships.
    HoldemMainScript& open_scene(const std::string& name, int seats, int seat, std::string room) {
        // Unlike open(), this writes no overlay entry and adds no component, so the scene's own
        // file has to supply everything.
        data.Room_MaxMember = seats;
        data.Room_Type = std::to_string(seats);
        data.Room_Index = seat;
        data.Room_ID = std::move(room);
        core::Scene* scene = scenes.load_scene(name);
        EXPECT_NE(scene, nullptr);
        table = &open_table_screen(*scene, services(recording_hooks()));
        return *table;
    }

    // The step can be changed to test other frame rates. run_for() uses the default step, rounds
    // up and adds one tick, so 0.125 seconds, 7.5 frames, becomes 9 ticks.
    void frames(int count = 1, double seconds = frame) {
        for (int i = 0; i < count; ++i)
            loop.tick(seconds);
    }
    // Runs frames for about this long.
    void run_for(double seconds) { frames(static_cast<int>(std::ceil(seconds / frame)) + 1); }
    // Lets every queued packet leave (one a frame).
    void settle() { frames(20); }

    // Searches the active scene on each call, so after another open() the same name leads to the
    // new table's node.
    core::Node& node(std::string_view name) {
        core::Node* found = scenes.active_scene()->find_by_name(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool shown(std::string_view name) { return node(name).active_self(); }
    std::string text(std::string_view name) { return node(name).get<core::Label>()->text(); }

    PlayerScript& local() { return *table->player(); }
    // Takes a view number, not a seat: for a player in seat 0, seat 3 is view 2.
    OtherPlayerScript& view(int k) { return *table->opponent(k); }

    std::vector<std::string> sent() const { return server.emitted_names(); }
    int count_sent(std::string_view name) const {
        int n = 0;
        for (const auto& e : server.emitted)
            n += e.event == name;
        return n;
    }
    // Emitted events pile up from the moment the table opens, so a test that counts those of a
    // later step clears them first.
    void clear_sent() { server.emitted.clear(); }
    void deliver(const std::string& event, const Json& payload = Json::object()) {
        server.deliver(event, payload);
    }
    // Gives the names alone, in call order, for tests that compare the whole sequence.
    std::vector<std::string> hooks_called() const {
        std::vector<std::string> names;
        for (const auto& call : hook_calls)
            names.push_back(call.hook);
        return names;
    }

    // A player entry of the player list.
    static Json entry(int seat, const std::string& name, std::int64_t chips, int members = 2,
                      std::string participation = "Participation", std::string state = "Idle",
                      int character = 4) {
        // "Index" is the server's seat number and "Member" the number of players at the table, not
        // a running count of entries.
        return Json{{"Index", seat},
                    {"Member", members},
                    {"Name", name},
                    {"Chip", chips},
                    {"CharacterNumber", character},
                    {"Participation", std::move(participation)},
                    {"State", std::move(state)}};
    }
    // Closes the list: it is delivered as a "PlayerList" packet of its own after the last entry.
    static Json list_end() { return Json{{"END", true}}; }
};

} // namespace holdem::table::testing
