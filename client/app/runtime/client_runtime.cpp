/*
 * Builds the running client and ties its parts together. create() sets up the log and the
 * endpoints, the constructor makes the parts and connects their events, and start() loads the
 * first scene. From then on each started scene is given its screens from one shared set of
 * services, whose callbacks lead back to the session, the web client, the sound and the front end.
 * Network work is posted to the frame loop's inbox, and the player's state sits in the
 * process-wide GameData. On destruction the scenes are unloaded before the parts they use.
 */
#include "client/app/runtime/client_runtime.h"

#include "client/account/update/process_launcher.h"
#include "client/account/update/release_installer.h"
#include "client/account/update/release_updater.h"
#include "client/account/update/update_text.h"
#include "client/app/runtime/persistent_layer.h"
#include "client/app/runtime/screen_table.h"
#include "client/core/assets.h"
#include "client/core/device.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "client/core/session/server.h"
#include "client/core/startup/developer_log.h"
#include "client/core/startup/init_script.h"
#include "client/core/startup/test_text_field.h"
#include "client/lobby/lobby_events.h"
#include "client/net/session/notice_banner.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/server_choice.h"
#include "client/net/session/session_events.h"
#include "client/net/socketio/socketio_realtime.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/watchdog/scene_manager_switcher.h"
#include "client/net/web/web_api_client.h"
#include "client/platform/http/curl_http_client.h"
#include "client/platform/prefs/json_file_preference_store.h"
#include "client/platform/websocket/beast_websocket.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/assets/asset_catalogue.h"
#include "client/present/busy/loading_circle.h"
#include "client/present/layout/layout_components.h"
#include "client/present/localisation/translation_instance.h"
#include "client/present/present_components.h"
#include "client/present/sound/sound_clips.h"
#include "client/present/sound/sound_manager.h"
#include "client/table/controller/built_hooks.h"
#include "client/table/controller/table_events.h"
#include "client/table/controller/table_screen_events.h"
#include "client/table/table_components.h"
#include "common/log.h"
#include "common/version.h"

#include <fstream>
#include <sstream>

namespace holdem::app {
namespace {

constexpr std::string_view lobby_start_push_sound = "sound/sfx/StartPush.ogg";
constexpr std::string_view lobby_room_select_sound = "sound/sfx/RoomSelect.ogg";

std::vector<std::string> scene_build_order() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : core::enum_entries(core::Scene_Index{}))
        names.emplace_back(name);
    return names;
}

// A missing file and an empty one both give empty text. Callers rely on this: without a
// client.json the endpoints are loaded from empty text, and without a translation table the parse
// below fails and is reported as false.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Shows or hides the layer's busy indicator; nothing when its template was missing.
std::function<void(bool shown)> busy_switch(core::Ref<present::LoadingCircle> indicator) {
    // The Ref is resolved at each call rather than once here, so the switch may be kept for long
    // and does nothing when there is no circle to reach.
    return [indicator](bool shown) {
        if (auto* circle = indicator.get())
            shown ? circle->On() : circle->Off();
    };
}

// Work from the websocket goes into the inbox's realtime lane instead of being run on the spot.
// The inbox is captured by reference, so it must outlive the connector that gets these settings.
platform::WebSocketSettings websocket_settings(core::Inbox& inbox) {
    platform::WebSocketSettings settings;
    settings.post_to_frame = [&inbox](std::function<void()> work) {
        inbox.post(core::InboxLane::Realtime, std::move(work));
    };
    return settings;
}

} // namespace

// Declared in dependency order: each part may use those above it, and they go in reverse.
struct ClientRuntime::Parts {
    // Each transport is either the caller's or the one made here, never both: the own pointer
    // stays null when the options bring one, and is followed only when they do not. The runtime's
    // options and loop must already be in place, which is why the constructor makes the parts in
    // its body.
    Parts(ClientRuntime& runtime, core::Device& device, FrontEndHooks front_end)
        : hooks(std::move(front_end)), assets(runtime.m_options.assets_root),
          scenes(runtime.m_loop, assets, scene_build_order()), open_screens(scenes),
          preferences(runtime.m_options.config_folder / "preferences.json"),
          own_websockets(runtime.m_options.websockets ? nullptr
                                                      : std::make_unique<platform::BeastWebSocketConnector>(
                                                            websocket_settings(runtime.m_loop.inbox()))),
          own_http(runtime.m_options.http
                       ? nullptr
                       : std::make_unique<platform::CurlHttpClient>(
                             platform::HttpSettings{}, core::post_to_web_lane(runtime.m_loop.inbox()))),
          realtime(runtime.m_options.websockets ? *runtime.m_options.websockets : *own_websockets,
                   runtime.m_loop.time()),
          web(runtime.m_options.http ? *runtime.m_options.http : *own_http, core::GameData::instance()),
          switcher(scenes), session(runtime.m_loop, realtime, core::GameData::instance(), device, switcher),
          table_events(realtime), notices(session.process_sequences()),
          watchdog(runtime.m_loop, web, session, switcher, core::GameData::instance(),
                   net::WatchdogSounds{hooks.stop_timer_sound, hooks.play_lobby_music}) {}

    // Must stay ahead of the watchdog, whose sounds are copied from this member after the
    // constructor's argument has been moved away.
    FrontEndHooks hooks;
    core::FileAssetSource assets;
    core::SceneManager scenes;
    core::OpenScreens open_screens;
    platform::JsonFilePreferenceStore preferences;
    // The network's transports, unless the options brought their own.
    std::unique_ptr<platform::BeastWebSocketConnector> own_websockets;
    // Its completions are posted to the inbox's web lane, apart from the realtime one.
    std::unique_ptr<platform::CurlHttpClient> own_http;
    net::SocketIoRealtime realtime;
    net::WebApiClient web;
    net::SceneManagerSwitcher switcher;
    net::Radis_Connect session;
    // The table screen's own group of realtime handlers.
    table::TableScreenEvents table_events;
    net::NoticeBanner notices;
    net::DualLoginCheck watchdog;
    account::ExecLauncher launcher;
    std::string realtime_url;
    // Filled late in the runtime's constructor, since the services need the session, the layer and
    // the server address first. Null until then.
    std::unique_ptr<ScreenServices> screens;
    PersistentLayer layer;
    // Last in the struct and so destroyed first, before the parts its callbacks refer to.
    std::vector<core::Subscription> subscriptions;
};

// The order of the steps below matters: the parts come first, then the component types and
// settings, then the server address and the layer, then the event handlers and the screen services
// that use them. No scene is loaded here.
ClientRuntime::ClientRuntime(ClientOptions options, core::EndpointSettings endpoints, core::Device& device,
                             FrontEndHooks hooks)
    : m_options(std::move(options)), m_endpoints(std::move(endpoints)) {
    auto& data = core::GameData::instance();
    m_parts = std::make_unique<Parts>(*this, device, std::move(hooks));
    Parts& parts = *m_parts;

    // Component types are registered here so that they are known before start() loads the first
    // scene.
    present::register_present_components();
    present::register_layout_components();
    table::register_table_components();
    // The loader is a process-wide object that gets a plain pointer into the parts, so nothing may
    // be loaded through it once this runtime is gone.
    present::AssetBundleLoader::instance().set_source(&parts.assets);
    data.attach_settings(parts.preferences, core::system_language_from_locale(device.language()));
    core::Server::configure(m_endpoints);
    // A machine whose only network is loopback can still play against servers on loopback.
    device.set_loopback_network(core::servers_on_this_machine(m_endpoints) ? core::LoopbackNetwork::Counted
                                                                           : core::LoopbackNetwork::Ignored);
    // Has to come before screen_services(), which hands this address to the login.
    parts.realtime_url = net::choose_server(data, /*aws_url_connect=*/false);

    // The layer supplies the log panel and the busy indicator captured further down, so it is
    // built before the hooks that use them.
    parts.layer = build_persistent_layer(
        {.scenes = parts.scenes, .notices = parts.notices, .time = m_loop.time(), .endpoints = m_endpoints});
    // Drives the realtime connection once per loop update. The parts live on the heap and stay at
    // one address, so capturing them by reference holds for as long as the runtime does.
    parts.subscriptions.push_back(m_loop.add_update([&parts] { parts.realtime.update(); }));
    parts.session.set_debug_line([panel = parts.layer.log_panel](std::string_view line) {
        if (auto* live = panel.get())
            live->InputLog(line);
    });
    // The sound hooks are copied, not moved, because the watchdog and the login take theirs from
    // the same front-end set.
    net::SessionEventHooks session_hooks;
    session_hooks.stop_timer_sound = parts.hooks.stop_timer_sound;
    session_hooks.play_lobby_music = parts.hooks.play_lobby_music;
    session_hooks.show_busy_indicator = [set_busy = busy_switch(parts.layer.busy_indicator)] {
        set_busy(true);
    };
    session_hooks.reset_table_for_new_room = table::reset_table_for_new_room(parts.open_screens);
    net::register_session_events(parts.session, parts.notices, std::move(session_hooks));
    table::register_table_events(parts.session, parts.open_screens);
    // The table's "GoLobby" hook comes with the table screens.
    lobby::register_lobby_events(parts.session, parts.open_screens, {});

    // Must be filled before the first scene starts, because the callback below follows the pointer
    // without a test.
    parts.screens = std::make_unique<ScreenServices>(screen_services(device));
    // This listener and the next are added before start(), so the very first scene is opened and
    // reported like the later ones.
    parts.subscriptions.push_back(parts.scenes.on_scene_started(
        [&parts](core::Scene& scene) { open_screens_of(scene, *parts.screens); }));
    parts.subscriptions.push_back(
        parts.scenes.on_scene_started([report = m_options.report](core::Scene& scene) {
            if (report)
                report("scene: " + scene.name());
        }));
}

// Called once from the constructor, when the layer and the server address are ready. Several
// callbacks capture this runtime, its parts or the device, so the result must not outlive them; it
// is kept inside the parts. The fields are set by name, and C++ requires them in the order the
// structs declare them.
ScreenServices ClientRuntime::screen_services(core::Device& device) {
    Parts& parts = *m_parts;
    auto& data = core::GameData::instance();
    const core::ScreenContext screen{m_loop, parts.open_screens};
    const auto set_busy = busy_switch(parts.layer.busy_indicator);

    core::StartupHooks startup;
    startup.load_translation_table = [this] {
        const std::string text =
            read_file(m_options.assets_root / "TranslationString" / "TranslationString.json");
        // With exceptions turned off, broken or empty text gives a discarded value instead of a
        // throw. The test below also refuses valid JSON that is not an object, such as an array,
        // so Init is only given a table of keys and the start-up learns of the failure through
        // false.
        const auto table = nlohmann::ordered_json::parse(text, nullptr, false);
        if (table.is_discarded() || !table.is_object())
            return false;
        present::TranslationInstance::instance().Init(table);
        return true;
    };
    // The front end takes a plain bool, true for horizontal. The hook is tested at each call
    // because a front end may leave it out.
    startup.set_orientation = [&parts](core::Layout layout) {
        if (parts.hooks.set_orientation)
            parts.hooks.set_orientation(layout == core::Layout::Horizontal);
    };
    // Writes one line per step as "name: detail". The report function is copied, so this callback
    // does not depend on the runtime's options.
    auto startup_report = [report = m_options.report](core::StartupStep step, std::string_view detail) {
        if (report)
            report(std::string(core::startup_step_name(step)) + ": " + std::string(detail));
    };

    return ScreenServices{
        .data = data,
        .scenes = parts.scenes,
        .startup = std::move(startup),
        .startup_report = std::move(startup_report),
        .login = account::LoginServices{
            .screen = screen,
            .data = data,
            .session = parts.session,
            .web = parts.web,
            .preferences = parts.preferences,
            .device = device,
            .realtime_url = parts.realtime_url,
            .identity_page_url = m_options.identity_page_url,
            .set_busy = set_busy,
            .play_start_sound = parts.hooks.play_start_sound,
            .translate =
                [](core::TranslationKey text) {
                    // The English text is the key into the translation table.
                    return present::TranslationInstance::instance().Item(text.english);
                },
            .make_updater =
                [this, &parts, &device](std::string server_version) {
                    // May give null, when this run is not set up to update itself or does not run
                    // from an install root.
                    return make_updater(parts.web, parts.launcher, device, std::move(server_version));
                },
        },
        .lobby = lobby::LobbyServices{
            .screen = screen,
            .data = data,
            .session = parts.session,
            .web = parts.web,
            .watchdog = parts.watchdog,
            .assets = present::AssetBundleLoader::instance(),
            .device = device,
            .set_busy = set_busy,
            .translate =
                [](core::TranslationKey text) {
                    return present::TranslationInstance::instance().Item(text.english);
                },
            .play_start_push =
                [] {
                    present::SoundManager::instance().PlaySFX(
                        present::clip_from_path(lobby_start_push_sound));
                },
            .play_room_select =
                [] {
                    present::SoundManager::instance().PlaySFX(
                        present::clip_from_path(lobby_room_select_sound));
                },
            .play_push =
                [] {
                    present::SoundManager::instance().PlaySFX(
                        present::clip_from_path(present::catalogue::button_push_sound));
                },
            .set_orientation = parts.hooks.set_orientation,
            // The tournament screens bring the alarm.
            .swap_alarm_resolution = {},
            .set_master_volume =
                [](double volume) {
                    // There may be no audio behind the sound manager; the change of volume is then
                    // dropped. The music and effects settings below follow the same rule.
                    if (auto* audio = present::SoundManager::instance().audio())
                        audio->set_global_volume(volume);
                },
            .set_music_volume =
                [](double volume) {
                    if (auto* audio = present::SoundManager::instance().audio())
                        audio->music().set_volume(volume);
                },
            .set_effects_volume =
                [](double volume) {
                    // The effects have no common volume here, so the value is set on each one the
                    // audio holds at this moment.
                    if (auto* audio = present::SoundManager::instance().audio())
                        for (std::size_t i = 0; i < audio->effect_count(); ++i)
                            audio->effect(i).set_volume(volume);
                },
            .customer_service_url = m_options.customer_service_url,
            .deposit_url = m_options.deposit_url,
        },
        .table =
            table::TableServices{
                .screen = screen,
                .data = data,
                .session = parts.session,
                .web = parts.web,
                .watchdog = parts.watchdog,
                .assets = present::AssetBundleLoader::instance(),
                .device = device,
                .screen_events = parts.table_events,
                .set_busy = set_busy,
                .stop_lobby_music = [] { present::SoundManager::instance().StopBGM(); },
                // Filled as the betting, the streets, the showdown and participation come.
                .hooks = table::built_table_hooks(),
            },
    };
}

// Leaving this to the members would be wrong: the scenes are declared near the top of the parts,
// so the session, the layer and the screen services would be destroyed before them.
ClientRuntime::~ClientRuntime() {
    // Scenes go first, while everything their screens use is still there: a screen that keeps
    // something when its scene goes (the settings panel) does so at the program's end too.
    if (m_parts)
        m_parts->scenes.unload_all_now();
}

// Gives null unless the run accepts updates, both the update host and the release key are set, and
// the program runs from an install root. The first case is silent, as it is the normal one, while
// a missing install root is logged because an update was asked for.
std::unique_ptr<account::ReleaseUpdater> ClientRuntime::make_updater(net::WebApiClient& web,
                                                                     account::ProcessLauncher& launcher,
                                                                     core::Device& device,
                                                                     std::string server_version) {
    // Only a headless run that was told to accept has a panel to answer the questions on.
    if (!m_options.accept_update || m_endpoints.update_host.empty() || m_endpoints.release_public_key.empty())
        return nullptr;
    std::error_code error;
    // On Linux this link leads to the running program's own file, so the root is found from where
    // the program is and not from the working directory. With the error code, a failed read gives
    // an empty path instead of throwing.
    auto root = account::InstallRoot::of_program(std::filesystem::read_symlink("/proc/self/exe", error));
    if (!root) {
        log_warning("self-update: this program does not run from an install root");
        return nullptr;
    }
    // Yes to the update itself, No to a retry: a headless run never loops on a refused release.
    auto translate = [](core::TranslationKey text) {
        return present::TranslationInstance::instance().Item(text.english);
    };
    // Stands in for a player at the panel: each question is answered at once and never left open,
    // and there is no progress to show.
    account::UpdaterPanel panel{
        .show_question = [report = m_options.report,
                          update = translate(account::update_text::download_question)](
                             std::string question) -> std::optional<bool> {
            // The question is recognised by its translated text, fetched when the updater is made.
            // Only an exact match gets a yes, so the updater has to ask with the same translated
            // string; a retry or any other question gets a no. The report then reads "update: ",
            // the question and the answer.
            const bool yes = question == update;
            if (report)
                report("update: " + question + (yes ? " yes" : " no"));
            return yes;
        },
        .hide_question = [] {},
        .show_progress = {},
    };
    // The quit callback refers to the device, which must outlive the updater. Downloads go into a
    // folder of their own beside the client's settings.
    return std::make_unique<account::ReleaseUpdater>(account::ReleaseUpdaterServices{
        .web = web,
        .installer = std::make_unique<account::RootInstaller>(*root, launcher, m_options.arguments),
        .source = {m_endpoints.update_host, m_endpoints.release_public_key, "linux"},
        .server_version = std::move(server_version),
        .running_version = std::string(client_version()),
        .download_folder = m_options.config_folder / "update-download",
        .panel = std::move(panel),
        .translate = translate,
        .quit = [&device] { device.quit(); },
    });
}

// The way to get a runtime that has valid endpoints. On refused settings it returns null and puts
// the reason into the error text; on success that text is left as it was. The device is used by
// callbacks throughout the run, so it must outlive the result.
std::unique_ptr<ClientRuntime> ClientRuntime::create(ClientOptions options, core::Device& device,
                                                     FrontEndHooks hooks, std::string& error) {
    // A folder that cannot be made does not stop the client here: the config file then reads as
    // empty text.
    std::error_code ignored;
    std::filesystem::create_directories(options.config_folder, ignored);
    // The program tells each step once on standard output (options.report); the log file has the
    // detail, and standard error only what went wrong.
    core::install_developer_log(options.config_folder / "client.log", LogLevel::Info,
                                core::LogEcho::ProblemsOnly);
    // Read after the log is installed, so that warnings about the settings reach the log file.
    const std::string config = read_file(options.config_folder / "client.json");
    auto endpoints = core::load_endpoints(config, options.arguments);
    if (!endpoints) {
        // The general text covers a refusal that comes without a message of its own.
        error = endpoints.error ? endpoints.error->message : "endpoint settings refused";
        return nullptr;
    }
    for (const auto& warning : endpoints.value->warnings)
        log_warning(warning);
    // The options are moved only now, because the folder and the arguments were still needed
    // above.
    return std::unique_ptr<ClientRuntime>(new ClientRuntime(
        std::move(options), std::move(endpoints.value->settings), device, std::move(hooks)));
}

// Kept apart from construction, so the caller can reach the scenes, the session and the notices
// and add to them before the first scene is loaded.
void ClientRuntime::start() {
    m_parts->scenes.load_scene(core::enum_name(core::Scene_Index::InitScene));
}

// This and the accessors for the open screens, session and notices refer into the parts, so the
// references are good only while the runtime exists.
core::SceneManager& ClientRuntime::scenes() {
    return m_parts->scenes;
}
core::OpenScreens& ClientRuntime::open_screens() {
    return m_parts->open_screens;
}
// The process-wide object, not owned by the runtime: what it holds is still there after the
// runtime is destroyed.
core::GameData& ClientRuntime::data() {
    return core::GameData::instance();
}
net::Radis_Connect& ClientRuntime::session() {
    return m_parts->session;
}
net::NoticeBanner& ClientRuntime::notices() {
    return m_parts->notices;
}

} // namespace holdem::app
