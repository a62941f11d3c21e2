// Arbitrary events to the client's open table screen on a shipped table scene: every handler the
// table registered (session group and screen group) gets random payloads, seats out of range and
// negative, members of the wrong type or missing, with frames run in between; nothing crashes.
//
// Input: the first byte picks the scene (H_/V_, 6/9 seats) and the seat (the table size and above
// watch); then records, one a line: a byte that picks the handler's name, a byte of frames to run
// after it, and the payload's JSON text (text that is not JSON arrives as null).

#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/http.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/realtime.h"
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

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace holdem;
using Json = nlohmann::ordered_json;

// Handlers by name; a name's removal stops its handlers even within the event being dispatched.
class FakeRealtime final : public core::Realtime {
public:
    void connect(std::string) override {}
    void close() override {}
    bool connected() const override { return true; }
    void emit(std::string_view, Json) override {}
    void on(std::string event, core::RealtimeHandler handler) override {
        m_handlers[std::move(event)].push_back(std::make_shared<Entry>(Entry{std::move(handler)}));
    }
    void off(std::string_view event) override {
        const auto found = m_handlers.find(event);
        if (found == m_handlers.end())
            return;
        for (auto& entry : found->second)
            entry->removed = true;
        m_handlers.erase(found);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& [name, handlers] : m_handlers)
            all.push_back(name);
        return all;
    }
    void deliver(const std::string& event, const Json& payload) {
        const auto found = m_handlers.find(event);
        if (found == m_handlers.end())
            return;
        const auto handlers = found->second;
        for (const auto& entry : handlers)
            if (!entry->removed)
                entry->handler(payload);
    }

private:
    struct Entry {
        core::RealtimeHandler handler;
        bool removed = false;
    };
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> m_handlers;
};

// Every web call fails at once with no answer, as with no network.
class NoWeb final : public core::HttpClient {
public:
    void send(core::HttpRequest, core::HttpCallback on_done) override {
        pending.push_back(std::move(on_done));
    }
    std::shared_ptr<core::Download> download(core::DownloadRequest, core::DownloadCallback on_done) override {
        on_done(core::DownloadResult{});
        return nullptr;
    }
    void fail_all() {
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls)
            call(core::HttpResponse{.status = 0, .body = "", .error = "no network"});
    }
    std::vector<core::HttpCallback> pending;
};

class StaySwitcher final : public net::SceneSwitcher {
public:
    std::string active_scene_name() const override { return "V_Lobby"; }
    core::Sequence LoadSceneAsync(core::Scene_Index) override { co_return; }
};

std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

struct Client {
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, scene_names()};
    core::OpenScreens open_screens{scenes};
    core::GameData data;
    core::testing::FakeDevice device;
    FakeRealtime socket;
    NoWeb http;
    StaySwitcher switcher;
    net::Radis_Connect session{loop, socket, data, device, switcher};
    net::WebApiClient web{http, data};
    net::DualLoginCheck watchdog{loop, web, session, switcher, data};
    present::AssetBundleLoader loader;
    table::TableScreenEvents screen_events{socket};
    core::Well512 random{16};
    core::MemoryPreferenceStore preferences;

    Client() {
        set_log_sink([](LogLevel, std::string_view) {});
        table::register_table_components();
        loader.set_source(&assets);
        present::AssetBundleLoader::instance().set_source(&assets);
        data.attach_settings(preferences, core::language_english);
        data.clientSaveData = core::ClientSaveData{};
        data.Sever = "http://127.0.0.1:8080/";
        data.User_Account_ID = "7";
        data.User_Name = "Kim";
        session.Connection = true;
        table::register_table_events(session, open_screens);
    }

    table::TableServices services() {
        return table::TableServices{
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

Client& client() {
    static Client* instance = new Client; // lives for the process, as the client's own does
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0)
        return 0;
    Client& c = client();
    const std::uint8_t setup = bytes[0];
    const int seats = setup & 1 ? 9 : 6;
    const std::string name = std::string(setup & 2 ? "V" : "H") + "_Player_Match_" + std::to_string(seats);
    c.data.Room_MaxMember = seats;
    c.data.Room_Type = std::to_string(seats);
    c.data.Room_Index = (setup >> 2) % (seats + 2);
    c.data.Room_ID = "Free" + std::to_string(seats) + ".1";
    c.data.User_InGameChips = 100'000;
    core::Scene* scene = c.scenes.load_scene(name);
    if (!scene)
        __builtin_trap();
    table::open_table_screen(*scene, c.services());

    const std::string_view input(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t end = input.find('\n', at);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view record = input.substr(at, end - at);
        at = end + 1;
        if (record.size() < 2)
            continue;
        const auto names = c.socket.names();
        if (names.empty())
            break;
        const std::string& event = names[static_cast<std::uint8_t>(record[0]) % names.size()];
        const int frames = static_cast<std::uint8_t>(record[1]) % 32;
        const Json payload = Json::parse(record.substr(2), nullptr, false);
        c.socket.deliver(event, payload.is_discarded() ? Json() : payload);
        for (int i = 0; i < frames; ++i)
            c.loop.tick(1.0 / 60);
        c.http.fail_all();
    }
    // Closing the screen leaves no screen handler behind.
    c.scenes.load_scene("V_Lobby");
    for (int i = 0; i < 2; ++i)
        c.loop.tick(1.0 / 60);
    c.http.fail_all();
    if (!c.screen_events.names().empty())
        __builtin_trap();
    return 0;
}
