/*
 * Builds the client runtime from the command line, ticks it at a fixed step and turns the result
 * into an exit code. Arguments and files are checked first, so a refused start returns 2 before
 * anything is built. Recording and autoplay need to see the traffic, so for them the transports
 * are made here and wrapped. Their callbacks pass through an inbox that is attached only while a
 * runtime is there to receive them. One of three loops then runs until it has a code. Teardown
 * undoes the links to the runtime before the runtime itself goes.
 */
#include "client/app/runtime/headless_client.h"

#include "client/app/runtime/autoplay.h"
#include "client/app/runtime/client_options.h"
#include "client/app/runtime/client_runtime.h"
#include "client/app/runtime/control_channel.h"
#include "client/app/runtime/demo_sign_in.h"
#include "client/app/runtime/packet_tap.h"
#include "client/app/runtime/session_recorder.h"
#include "client/core/config/endpoints.h"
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

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

namespace holdem::app {
namespace {

// The same step goes to the runtime's tick and, multiplied by the frame number, serves as the
// sign-in's clock: frame 60 is 1.0 s.
constexpr double frame_seconds = 1.0 / 60.0;
// Counted in frames of frame_seconds rather than on a wall clock, so slow frames stretch the
// limit.
constexpr double give_up_seconds = 30.0;

// The frame loop's inbox, reached from the transports' threads: they are made before the runtime
// whose inbox they post to, and outlive it; what arrives with no runtime is dropped.
class LateInbox {
public:
    // Takes the lock that post holds, so once attach(nullptr) returns no thread is still inside
    // the old inbox and it may be destroyed.
    void attach(core::Inbox* inbox) {
        std::lock_guard lock(m_mutex);
        m_inbox = inbox;
    }
    // The lock is held through the inner post; releasing it after the null check would let the
    // frame loop detach and destroy the inbox in between.
    void post(core::InboxLane lane, std::function<void()> work) {
        std::lock_guard lock(m_mutex);
        if (m_inbox)
            m_inbox->post(lane, std::move(work));
    }

private:
    std::mutex m_mutex;
    core::Inbox* m_inbox = nullptr;
};

// The network's own transports, wrapped by the recorder (--record=FILE) and by the autoplay's tap.
struct OwnNetwork {
    // Each wrapper takes the transport chosen so far. With both present, a sent frame passes the
    // tap, then the recorder, then the network; a received one passes the recorder, then the tap,
    // then the client's handler. The recorder wraps both transports, the tap only the websockets.
    OwnNetwork(const std::optional<std::string>& record_file, PacketListener listener)
        : http(platform::HttpSettings{},
               [this](std::function<void()> work) { inbox.post(core::InboxLane::Web, std::move(work)); }),
          websockets(realtime_settings()) {
        core::HttpClient* used_http = &http;
        core::WebSocketConnector* used_websockets = &websockets;
        if (record_file) {
            recorder = std::make_unique<SessionRecorder>(*record_file, http, websockets);
            used_http = &recorder->http();
            used_websockets = &recorder->websockets();
        }
        // An empty listener means no tap, which is how a run that only records is set up.
        if (listener) {
            tap = std::make_unique<PacketTap>(*used_websockets, std::move(listener));
            used_websockets = tap.get();
        }
        http_used = used_http;
        websockets_used = used_websockets;
    }
    // Runs before the members are destroyed, so work that the transports' threads deliver during
    // their shutdown is dropped.
    ~OwnNetwork() { inbox.attach(nullptr); }

    // Called while the websockets member is being initialised, so it may use only members declared
    // above that one; the callback needs just the inbox.
    platform::WebSocketSettings realtime_settings() {
        platform::WebSocketSettings settings;
        settings.post_to_frame = [this](std::function<void()> work) {
            inbox.post(core::InboxLane::Realtime, std::move(work));
        };
        return settings;
    }

    // The order of these members matters. The inbox comes first, so it exists before the
    // transports that post to it and is destroyed after them; the recorder and the tap come after
    // the transports they refer to.
    LateInbox inbox;
    platform::CurlHttpClient http;
    platform::BeastWebSocketConnector websockets;
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<PacketTap> tap;
    core::HttpClient* http_used = nullptr;
    core::WebSocketConnector* websockets_used = nullptr;
};

// Frames of real time: sleeps until the next one is due.
class FramePacer {
public:
    // The deadline advances from the previous deadline, not from now, so oversleeping does not add
    // up. After a slow frame the waits return at once until the schedule is met again: if the
    // first frame takes 50 ms, the deadlines at 16.7 and 33.3 ms have already passed.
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
        // A zero timeout keeps the frame loop from blocking. A closed pipe also makes poll return
        // a positive count, and the read of 0 bytes that follows marks the end.
        while (open && ::poll(&input, 1, 0) > 0) {
            char buffer[4096];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Both the end of input (0) and a read error (-1) close the input.
            if (count > 0)
                m_pending.append(buffer, static_cast<std::size_t>(count));
            else
                open = false;
        }
        // Text after the last newline stays in m_pending for a later call: "a\nb" hands out "a"
        // and keeps "b" until its newline arrives.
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
        // The tick comes before the commands, so each answer describes the state after this frame.
        runtime.tick(frame_seconds);
        pacer.wait();
        if (device.quit_requested()) {
            say("quit requested");
            return 1;
        }
        std::vector<std::string> commands;
        // The end of input is acted on only after the loop below, so commands that arrive together
        // with it are still answered.
        const bool open = input.read(commands);
        for (const auto& command : commands) {
            const ControlAnswer answer = run_control_command(runtime, command);
            // std::endl flushes, so a program driving the client through a pipe gets the answer
            // without delay.
            std::cout << answer.line << std::endl;
            // The answer to the quitting command is already printed here; commands behind it in
            // the same batch are not run.
            if (answer.outcome == ControlOutcome::Quit)
                return 0;
        }
        if (!open)
            return 0;
    }
}

NewPlayerChoices new_player_choices(const std::vector<std::string>& arguments) {
    return {option_value(arguments, "--character"), option_value(arguments, "--nickname")};
}

// Without --control: signs in with the demo account and reports how far it got.
int run_demo_sign_in(ClientRuntime& runtime, platform::HeadlessDevice& device, const DemoAccount& account,
                     const std::vector<std::string>& arguments) {
    // --stay: after reaching the lobby, keep running until the session ends or time runs out.
    const bool stay = has_flag(arguments, "--stay");
    bool reached_lobby = false;
    DemoSignIn sign_in(runtime, account, new_player_choices(arguments));
    FramePacer pacer;
    // 30 s at 1/60 s a frame gives 1800 frames.
    const int frame_limit = static_cast<int>(give_up_seconds / frame_seconds);
    for (int frame = 0; frame < frame_limit; ++frame) {
        runtime.tick(frame_seconds);
        pacer.wait();
        if (device.quit_requested()) {
            say("quit requested");
            return 1;
        }
        // Called after the tick, so it sees what this frame brought. With --stay it is still
        // called once the lobby is reached, and a failure then ends the run with 1.
        const SignInState state = sign_in.frame(frame * frame_seconds);
        if (state == SignInState::Failed)
            return 1;
        if (state == SignInState::InLobby) {
            if (!stay)
                return 0;
            reached_lobby = true;
        }
    }
    // Only --stay gets here with the flag set; running out of time is then a success.
    if (reached_lobby) {
        say("still in the lobby after 30 s");
        return 0;
    }
    const std::string reason = sign_in.waiting_for();
    say(reason.empty() ? "gave up after 30 s" : "gave up after 30 s: " + reason);
    return 1;
}

// --autoplay: signs in, then plays until the run ends (autoplay.h); no time limit once signed in.
int run_autoplay(ClientRuntime& runtime, platform::HeadlessDevice& device, const DemoAccount& account,
                 Autoplay& autoplay) {
    DemoSignIn sign_in(runtime, account);
    bool signed_in = false;
    FramePacer pacer;
    // No upper bound here: the run ends through one of the returns inside.
    for (long frame = 0;; ++frame) {
        runtime.tick(frame_seconds);
        pacer.wait();
        if (device.quit_requested()) {
            say("quit requested");
            return 1;
        }
        const double now = static_cast<double>(frame) * frame_seconds;
        // A one-way switch: after the sign-in succeeds, sign_in.frame is not called again and the
        // time limit no longer applies.
        if (!signed_in) {
            const SignInState state = sign_in.frame(now);
            if (state == SignInState::Failed)
                return 1;
            if (state == SignInState::Waiting) {
                if (now < give_up_seconds)
                    continue;
                say("gave up after 30 s: " + sign_in.waiting_for());
                return 1;
            }
            // No continue here, so the autoplay gets its first call in the same frame. Its clock
            // carries on from the sign-in and does not restart at zero.
            signed_in = true;
        }
        // An empty result means keep playing; a value ends the run and becomes the exit code.
        if (const auto code = autoplay.frame(now))
            return *code;
    }
}

} // namespace

int run_headless_client(const std::vector<std::string>& arguments) {
    ClientOptions options = client_options_from(arguments);
    options.accept_update = has_flag(arguments, "--accept-update");
    const bool controlled = has_flag(arguments, "--control");
    const AutoplayOptionsResult autoplay_options = autoplay_options_from(arguments, std::random_device{}());
    if (!autoplay_options.error.empty()) {
        std::cerr << "holdem-client: " << autoplay_options.error << std::endl;
        return 2;
    }
    // Filled whenever --control is absent, because a failed read returns below; the sign-in loops
    // dereference it on that ground.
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
    // Opened before any transport or runtime exists, so an unwritable path is reported at once. An
    // existing report is emptied; without a file name the autoplay writes to standard output.
    std::ofstream report_file;
    if (autoplay_options.options && !autoplay_options.options->report_file.empty()) {
        report_file.open(autoplay_options.options->report_file, std::ios::trunc);
        if (!report_file) {
            std::cerr << "holdem-client: cannot write " << autoplay_options.options->report_file << std::endl;
            return 2;
        }
    }
    // Declared before the network because the packet listener refers to this variable and must not
    // outlive it. It stays null until the runtime exists.
    std::unique_ptr<Autoplay> autoplay;
    std::unique_ptr<OwnNetwork> network;
    const auto record_file = option_value(arguments, "--record");
    if (record_file || autoplay_options.options) {
        PacketListener listener;
        if (autoplay_options.options)
            listener = [&autoplay](PacketSide side, const std::string& name, const Json& payload) {
                // Null before the autoplay is built and again after its reset at the end; packets
                // in those periods are ignored.
                if (autoplay)
                    autoplay->on_packet(side, name, payload);
            };
        network = std::make_unique<OwnNetwork>(record_file, std::move(listener));
        options.http = network->http_used;
        options.websockets = network->websockets_used;
    }

    // Declared after the network and before the runtime, so on return the runtime is destroyed
    // first, then the device, then the transports.
    platform::HeadlessDevice device;
    std::string error;
    auto runtime = ClientRuntime::create(options, device, {}, error);
    if (!runtime) {
        std::cerr << "holdem-client: " << error << std::endl;
        return 2;
    }
    if (network) {
        // From here on the transports' callbacks reach the frame loop.
        network->inbox.attach(&runtime->loop().inbox());
        if (network->recorder) {
            // The base address is known only once the runtime has its endpoints; the recorder uses
            // it to shorten the addresses it writes.
            network->recorder->set_web_base(runtime->endpoints().web_base);
            network->recorder->set_frame_clock(
                [&loop = runtime->loop()] { return loop.time().frame_count(); });
        }
    }
    say("web API " + runtime->endpoints().web_base + ", realtime " + runtime->endpoints().realtime_url);
    if (autoplay_options.options)
        autoplay = std::make_unique<Autoplay>(*runtime, *autoplay_options.options,
                                              report_file.is_open() ? static_cast<std::ostream&>(report_file)
                                                                    : std::cout);
    // Started only when the inbox, the recorder's clock and the autoplay are in place, so nothing
    // it sets going is missed by them.
    runtime->start();
    // --control is tested first and wins over --autoplay.
    int code = 0;
    if (controlled)
        code = run_controlled(*runtime, device);
    else if (autoplay)
        code = run_autoplay(*runtime, device, *account, *autoplay);
    else
        code = run_demo_sign_in(*runtime, device, *account, arguments);
    // The autoplay refers to the runtime, so it goes while the runtime is still alive.
    autoplay.reset();
    if (network) {
        // The runtime is destroyed before the network on return, so both ways back into its loop,
        // the inbox and the recorder's clock, are cut here. The recording itself is written later,
        // when the network is destroyed.
        network->inbox.attach(nullptr);
        if (network->recorder)
            network->recorder->set_frame_clock({});
    }
    return code;
}

} // namespace holdem::app
