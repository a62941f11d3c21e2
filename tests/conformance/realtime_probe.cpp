// Our realtime client, wired as the app wires it (Beast transport -> inbox realtime lane -> frame
// loop), playing a script against a peer server. Usage: holdem-realtime-probe URL [CA_FILE]
// (CA_FILE: an extra certificate authority to trust for wss://).
// It answers "welcome" with "hello" (counting announcements), "binary" with "binary-ok", the
// server's "ask" acknowledgement with its number plus one, "question-now" with an acknowledged
// "question" whose answer it reports in "answer-got", and "bye" by closing and exiting 0.
#include "client/core/frame/frame_loop.h"
#include "client/net/socketio/socketio_realtime.h"
#include "client/platform/websocket/beast_websocket.h"
#include "common/log.h"

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    using namespace holdem;
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: holdem-realtime-probe URL [CA_FILE]\n";
        return 2;
    }
    core::FrameLoop loop;
    platform::WebSocketSettings settings;
    if (argc == 3)
        settings.extra_ca_file = argv[2];
    settings.post_to_frame = [&loop](std::function<void()> work) {
        loop.inbox().post(core::InboxLane::Realtime, std::move(work));
    };
    platform::BeastWebSocketConnector connector(std::move(settings));
    net::SocketIoRealtime realtime(connector, loop.time());
    const auto updates = loop.add_update([&] { realtime.update(); });

    bool done = false;
    int announcements = 0;
    realtime.set_auth(sio::Json{{"token", "abc"}});
    realtime.on("welcome", [&](const nlohmann::ordered_json& payload) {
        ++announcements;
        realtime.emit("hello", {{"n", announcements}, {"token", payload.value("token", "")}});
    });
    realtime.on("binary", [&](const nlohmann::ordered_json& payload) {
        realtime.emit("binary-ok", {{"size", payload.is_binary() ? payload.get_binary().size() : 0}});
    });
    realtime.socket().on("ask", [](const sio::Json& args, const net::AckReply& reply) {
        if (reply && !args.empty() && args[0].is_number_integer())
            reply(sio::Json::array({args[0].get<int>() + 1}));
    });
    realtime.on("question-now", [&](const nlohmann::ordered_json&) {
        realtime.socket().emit_with_ack(
            "question", sio::Json::array({7}), [&](net::AckOutcome outcome, const sio::Json& args) {
                const bool answered = outcome == net::AckOutcome::Answered && !args.empty();
                realtime.emit("answer-got", {{"value", answered ? args[0] : sio::Json()}});
            });
    });
    realtime.on("bye", [&](const nlohmann::ordered_json&) {
        realtime.close();
        done = true;
    });
    realtime.connect(argv[1]);

    // Frames at about 200 per second on the real clock, as the app's loop would run them.
    auto last = std::chrono::steady_clock::now();
    const auto give_up = last + std::chrono::seconds(60);
    while (!done && last < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        loop.tick(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    if (!done)
        log_error("probe: gave up waiting for the script");
    return done ? 0 : 1;
}
