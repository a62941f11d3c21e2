#include "client/app/runtime/headless_client.h"

#include "client/account/login/log_in.h"
#include "client/app/runtime/client_options.h"
#include "client/app/runtime/client_runtime.h"
#include "client/core/config/endpoints.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/net/session/scene_names.h"
#include "client/platform/device/headless_device.h"
#include "client/present/localisation/translation_instance.h"
#include "common/json_text.h"
#include "common/log.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

namespace holdem::app {
namespace {

constexpr double frame_seconds = 1.0 / 60.0;
constexpr double give_up_seconds = 30.0;

struct DemoAccount {
    std::string email;
    std::string password;
};

std::optional<DemoAccount> read_demo_account(const std::string& seed_file, const std::string& wanted) {
    std::ifstream in(seed_file);
    const Json seeds = Json::parse(in, nullptr, false);
    if (!seeds.is_array())
        return std::nullopt;
    for (const auto& seed : seeds) {
        DemoAccount account{json_text(seed, "email"), json_text(seed, "password")};
        if (wanted.empty() || account.email == wanted)
            return account;
    }
    return std::nullopt;
}

std::string translated(core::TranslationKey text) {
    return present::TranslationInstance::instance().Item(text.english);
}

void say(std::string_view line) {
    std::cout << "[client] " << line << std::endl;
}

constexpr double tell_wait_after_seconds = 5.0;

// Which server the sign-in is waiting for, in the player's terms; empty when it waits for none.
std::string awaited_server(const core::GameData& data, const core::EndpointSettings& endpoints,
                           std::string_view scene, bool signed_in_clicked) {
    if (!net::is_login_scene(scene))
        return {};
    if (!data.Server_Sate)
        return "the web API at " + endpoints.web_base + " does not answer the server-state request";
    if (!data.Version_Check)
        return "the game server at " + endpoints.realtime_url + " does not answer the version check";
    if (signed_in_clicked && !data.Node_Connection)
        return "the sign-in is not answered (web API " + endpoints.web_base + ", game server " +
               endpoints.realtime_url + ")";
    return {};
}

// Tells once on standard output what the sign-in has been waiting for since a while.
class WaitReporter {
public:
    void frame(std::string reason, double now) {
        if (reason != m_reason) {
            m_reason = std::move(reason);
            m_since = now;
            m_told = false;
        }
        if (m_reason.empty() || m_told || now - m_since < tell_wait_after_seconds)
            return;
        say("waiting: " + m_reason + "; is the server running?");
        m_told = true;
    }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
    double m_since = 0;
    bool m_told = false;
};

} // namespace

int run_headless_client(const std::vector<std::string>& arguments) {
    const ClientOptions options = client_options_from(arguments);
    const std::string seed_file = option_value(arguments, "--demo-seed").value_or("");
    const auto account = read_demo_account(seed_file, option_value(arguments, "--login").value_or(""));
    if (!account) {
        std::cerr << "holdem-client: --headless needs --demo-seed=FILE with a demo account" << std::endl;
        return 2;
    }

    platform::HeadlessDevice device;
    std::string error;
    auto runtime = ClientRuntime::create(options, device, {}, error);
    if (!runtime) {
        std::cerr << "holdem-client: " << error << std::endl;
        return 2;
    }
    say("web API " + runtime->endpoints().web_base + ", realtime " + runtime->endpoints().realtime_url);
    runtime->start();

    auto& scenes = runtime->scenes();
    auto& data = runtime->data();
    // --stay: after reaching the lobby, keep running until the session ends or time runs out.
    const bool stay = has_flag(arguments, "--stay");
    bool reached_lobby = false;
    bool signed_in_clicked = false;
    auto next_frame = std::chrono::steady_clock::now();
    const int frame_limit = static_cast<int>(give_up_seconds / frame_seconds);
    WaitReporter waits;
    for (int frame = 0; frame < frame_limit; ++frame) {
        runtime->tick(frame_seconds);
        next_frame += std::chrono::microseconds(16'667);
        std::this_thread::sleep_until(next_frame);

        if (device.quit_requested()) {
            say("quit requested");
            return 1;
        }
        core::Scene* active = scenes.active_scene();
        const std::string scene = active ? active->name() : "";
        waits.frame(awaited_server(data, runtime->endpoints(), scene, signed_in_clicked),
                    frame * frame_seconds);
        if (net::is_lobby_scene(scene) && data.Node_Connection && !reached_lobby) {
            say("in the lobby as " + data.User_Name.value_or("") + ", account " +
                data.User_Account_ID.value_or(""));
            if (!stay)
                return 0;
            reached_lobby = true;
        }
        auto* login = runtime->open_screens().find<account::LogIn>();
        if (!login)
            continue;
        if (const std::string panel = login->panel_text(); !panel.empty()) {
            say("panel: " + panel);
            return 1;
        }
        const std::string notice = login->notice_text();
        if (notice == translated(account::login_text::not_recognized) ||
            notice == translated(account::login_text::try_again)) {
            say("notice: " + notice);
            return 1;
        }
        if (signed_in_clicked || !data.Version_Check)
            continue;
        login->fill_in(account->email, account->password);
        if (!login->press_sign_in())
            continue;
        say("version accepted; signing in");
        signed_in_clicked = true;
    }
    if (reached_lobby) {
        say("still in the lobby after 30 s");
        return 0;
    }
    say(waits.reason().empty() ? "gave up after 30 s" : "gave up after 30 s: " + waits.reason());
    return 1;
}

} // namespace holdem::app
