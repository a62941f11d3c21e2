#pragma once

#include "client/core/config/endpoints.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/frame/subscription.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace holdem::core {
class Device;
class HttpClient;
class WebSocketConnector;
class OpenScreens;
class SceneManager;
struct GameData;
} // namespace holdem::core

namespace holdem::account {
class ProcessLauncher;
class ReleaseUpdater;
} // namespace holdem::account

namespace holdem::net {
class NoticeBanner;
class WebApiClient;
class Radis_Connect;
} // namespace holdem::net

namespace holdem::app {

struct ScreenServices;

struct ClientOptions {
    std::filesystem::path assets_root;
    // Preferences and the client config file ("client.json") live here.
    std::filesystem::path config_folder;
    // Command-line arguments after the program name (endpoint overrides among them).
    std::vector<std::string> arguments;
    // The operator's identity-verification page, opened from the login screen.
    std::string identity_page_url;
    // The operator's customer-service and deposit pages, opened from the lobby.
    std::string customer_service_url;
    std::string deposit_url;
    // Told about each start-up step and scene change, as lines of text.
    std::function<void(std::string_view)> report;
    // What the client reaches its servers through; null: the network. Screenshots bring
    // stand-ins that reach nobody.
    core::HttpClient* http = nullptr;
    core::WebSocketConnector* websockets = nullptr;
    // A refused version is updated without asking (headless "--accept-update"), when the config
    // names an update host and release key and the program runs from an install root.
    bool accept_update = false;
};

// Hooks the front end fills; a headless run leaves them empty.
struct FrontEndHooks {
    std::function<void(bool horizontal)> set_orientation;
    std::function<void()> play_start_sound;
    std::function<void()> play_lobby_music;
    std::function<void()> stop_timer_sound;
};

// Every process-wide object of the client, wired together: frame loop, scenes, settings, the
// realtime session and the web API, start-up, login and the lobby's opening step. The window and
// the headless program both drive it one frame at a time.
class ClientRuntime {
public:
    ~ClientRuntime();

    // Null, with the reason in `error`, when the endpoint settings are refused.
    static std::unique_ptr<ClientRuntime> create(ClientOptions options, core::Device& device,
                                                 FrontEndHooks hooks, std::string& error);

    // Loads the start-up scene; the flow goes on from there frame by frame.
    void start();
    void tick(double seconds) { m_loop.tick(seconds); }

    core::FrameLoop& loop() { return m_loop; }
    core::SceneManager& scenes();
    // Where a process-wide handler, or a program driving the client, finds the open screens.
    core::OpenScreens& open_screens();
    core::GameData& data();
    net::Radis_Connect& session();
    net::NoticeBanner& notices();
    const core::EndpointSettings& endpoints() const { return m_endpoints; }

private:
    struct Parts;
    ClientRuntime(ClientOptions options, core::EndpointSettings endpoints, core::Device& device,
                  FrontEndHooks hooks);
    ScreenServices screen_services(core::Device& device);
    std::unique_ptr<account::ReleaseUpdater> make_updater(net::WebApiClient& web,
                                                          account::ProcessLauncher& launcher,
                                                          core::Device& device, std::string server_version);

    ClientOptions m_options;
    core::EndpointSettings m_endpoints;
    core::FrameLoop m_loop;
    std::unique_ptr<Parts> m_parts;
};

} // namespace holdem::app
