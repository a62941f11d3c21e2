#include "client/app/runtime/headless_client.h"

#include "client/account/login/log_in.h"
#include "client/app/runtime/client_options.h"
#include "client/app/runtime/client_runtime.h"
#include "client/app/runtime/control_channel.h"
#include "client/app/runtime/session_recorder.h"
#include "client/core/config/endpoints.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/open_screens.h"
#include "client/core/session/game_data.h"
#include "client/net/session/scene_names.h"
#include "client/platform/device/headless_device.h"
#include "client/platform/http/curl_http_client.h"
#include "client/platform/websocket/beast_websocket.h"
#include "client/present/localisation/translation_instance.h"
#include "common/json_text.h"
#include "common/log.h"
#include "common/possession.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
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

// The frame loop's inbox, reached from the transports' threads: they are made before the runtime
// whose inbox they post to, and outlive it; what arrives with no runtime is dropped.
class LateInbox {
public:
    void attach(core::Inbox* inbox) {
        std::lock_guard lock(m_mutex);
        m_inbox = inbox;
    }
    void post(core::InboxLane lane, std::function<void()> work) {
        std::lock_guard lock(m_mutex);
        if (m_inbox)
            m_inbox->post(lane, std::move(work));
    }

private:
    std::mutex m_mutex;
    core::Inbox* m_inbox = nullptr;
};

// The network's own transports, wrapped by the recorder (--record=FILE).
struct RecordedNetwork {
    explicit RecordedNetwork(const std::filesystem::path& file)
        : http(platform::HttpSettings{},
               [this](std::function<void()> work) { inbox.post(core::InboxLane::Web, std::move(work)); }),
          websockets(realtime_settings()), recorder(file, http, websockets) {}
    ~RecordedNetwork() { inbox.attach(nullptr); }

    platform::WebSocketSettings realtime_settings() {
        platform::WebSocketSettings settings;
        settings.post_to_frame = [this](std::function<void()> work) {
            inbox.post(core::InboxLane::Realtime, std::move(work));
        };
        return settings;
    }

    LateInbox inbox;
    platform::CurlHttpClient http;
    platform::BeastWebSocketConnector websockets;
    SessionRecorder recorder;
};

// Frames of real time: sleeps until the next one is due.
class FramePacer {
public:
    void wait() {
        m_next += std::chrono::microseconds(16'667);
        std::this_thread::sleep_until(m_next);
    }

private:
    std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();
};

// Whole lines that have arrived on standard input, without waiting for more.
class InputLines {
public:
    // False once the input has ended.
    bool read(std::vector<std::string>& lines) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        bool open = true;
        while (open && ::poll(&input, 1, 0) > 0) {
            char buffer[4096];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count > 0)
                m_pending.append(buffer, static_cast<std::size_t>(count));
            else
                open = false;
        }
        for (auto end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
            lines.push_back(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
        }
        return open;
    }

private:
    std::string m_pending;
};

// --control: runs until standard input ends or "quit" arrives.
int run_controlled(ClientRuntime& runtime, platform::HeadlessDevice& device) {
    InputLines input;
    FramePacer pacer;
    for (;;) {
        runtime.tick(frame_seconds);
        pacer.wait();
        if (device.quit_requested()) {
            say("quit requested");
            return 1;
        }
        std::vector<std::string> commands;
        const bool open = input.read(commands);
        for (const auto& command : commands) {
            const ControlAnswer answer = run_control_command(runtime, command);
            std::cout << answer.line << std::endl;
            if (answer.outcome == ControlOutcome::Quit)
                return 0;
        }
        if (!open)
            return 0;
    }
}

// Without --control: signs in with the demo account and reports how far it got.
int run_demo_sign_in(ClientRuntime& runtime, platform::HeadlessDevice& device, const DemoAccount& account,
                     const std::vector<std::string>& arguments) {
    auto& scenes = runtime.scenes();
    auto& data = runtime.data();
    // --stay: after reaching the lobby, keep running until the session ends or time runs out.
    const bool stay = has_flag(arguments, "--stay");
    bool reached_lobby = false;
    bool signed_in_clicked = false;
    // --nickname=NAME: a new player's nickname, typed into its panel and applied once.
    const auto nickname = option_value(arguments, "--nickname");
    bool nickname_applied = false;
    // --character=N: a new player's character, chosen by two clicks on its slot; without it, back.
    const auto character = option_value(arguments, "--character");
    bool character_chosen = false;
    FramePacer pacer;
    const int frame_limit = static_cast<int>(give_up_seconds / frame_seconds);
    WaitReporter waits;
    for (int frame = 0; frame < frame_limit; ++frame) {
        runtime.tick(frame_seconds);
        pacer.wait();

        if (device.quit_requested()) {
            say("quit requested");
            return 1;
        }
        core::Scene* active = scenes.active_scene();
        const std::string scene = active ? active->name() : "";
        waits.frame(awaited_server(data, runtime.endpoints(), scene, signed_in_clicked),
                    frame * frame_seconds);
        if (net::is_lobby_scene(scene) && data.Node_Connection && !reached_lobby) {
            say("in the lobby as " + data.User_Name.value_or("") + ", account " +
                data.User_Account_ID.value_or("") + ", character " + std::to_string(data.User_Character));
            if (!stay)
                return 0;
            reached_lobby = true;
        }
        auto* login = runtime.open_screens().find<account::LogIn>();
        if (!login)
            continue;
        if (const std::string panel = login->panel_text(); !panel.empty()) {
            say("panel: " + panel);
            return 1;
        }
        if (auto* panel = login->new_player_character()) {
            if (character_chosen)
                continue;
            character_chosen = true;
            const auto& views = panel->views();
            if (!character) {
                say("new player: character panel open; back");
                if (views.backButton)
                    views.backButton->click();
                continue;
            }
            const int number = std::atoi(character->c_str());
            const auto& button = is_character_number(number)
                                     ? views.characterSlots[static_cast<std::size_t>(number)].button
                                     : core::Ref<core::Button>();
            if (!button || !button->click() || !button->click()) {
                say("new player: character " + *character + " is not offered");
                return 1;
            }
            say("new player: character " + *character + " chosen");
            continue;
        }
        if (auto* panel = login->new_player_nickname()) {
            const auto& input = panel->inputField();
            if (!nickname) {
                say("new player: nickname panel open");
                return 1;
            }
            if (nickname_applied && input && input->placeholder() == translated(account::name_taken)) {
                say("nickname: " + input->placeholder());
                return 1;
            }
            if (!nickname_applied && input && panel->Apply()) {
                input->set_text(*nickname);
                nickname_applied = panel->Apply()->click();
                say(nickname_applied ? "new player: nickname " + *nickname + " applied"
                                     : "new player: nickname " + *nickname + " not accepted by the input");
                if (!nickname_applied)
                    return 1;
            }
            continue;
        }
        const std::string notice = login->notice_text();
        if (notice == translated(account::login_text::not_recognized) ||
            notice == translated(account::login_text::try_again)) {
            say("notice: " + notice);
            return 1;
        }
        if (signed_in_clicked || !data.Version_Check)
            continue;
        login->fill_in(account.email, account.password);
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

} // namespace

int run_headless_client(const std::vector<std::string>& arguments) {
    ClientOptions options = client_options_from(arguments);
    options.accept_update = has_flag(arguments, "--accept-update");
    const bool controlled = has_flag(arguments, "--control");
    std::optional<DemoAccount> account;
    if (!controlled) {
        const std::string seed_file = option_value(arguments, "--demo-seed").value_or("");
        account = read_demo_account(seed_file, option_value(arguments, "--login").value_or(""));
        if (!account) {
            std::cerr << "holdem-client: --headless needs --demo-seed=FILE with a demo account, or --control"
                      << std::endl;
            return 2;
        }
    }
    std::unique_ptr<RecordedNetwork> recorded;
    if (const auto file = option_value(arguments, "--record")) {
        recorded = std::make_unique<RecordedNetwork>(*file);
        options.http = &recorded->recorder.http();
        options.websockets = &recorded->recorder.websockets();
    }

    platform::HeadlessDevice device;
    std::string error;
    auto runtime = ClientRuntime::create(options, device, {}, error);
    if (!runtime) {
        std::cerr << "holdem-client: " << error << std::endl;
        return 2;
    }
    if (recorded) {
        recorded->inbox.attach(&runtime->loop().inbox());
        recorded->recorder.set_web_base(runtime->endpoints().web_base);
    }
    say("web API " + runtime->endpoints().web_base + ", realtime " + runtime->endpoints().realtime_url);
    runtime->start();
    const int code = controlled ? run_controlled(*runtime, device)
                                : run_demo_sign_in(*runtime, device, *account, arguments);
    if (recorded)
        recorded->inbox.attach(nullptr);
    return code;
}

} // namespace holdem::app
