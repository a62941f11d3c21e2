// Arbitrary bodies as the answer of the duplicate-login check: the transport's parse, retry rule
// and log line, then the watchdog's answer handling, must cope with anything a server sends.

#include "client/core/frame/frame_loop.h"
#include "client/core/session/game_data.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/web/web_api_client.h"
#include "common/log.h"
#include "tests/net_web/watchdog_fakes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    holdem::set_log_sink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace holdem;
    const std::string body(reinterpret_cast<const char*>(data), size);

    // The client is built anew for each input, so no state carries over. The loop and game data
    // come first because later objects are constructed from them.
    core::FrameLoop loop;
    core::GameData game_data;
    game_data.clientSaveData = core::ClientSaveData{};
    game_data.User_Account_ID = "acc-1";
    game_data.Token = "fuzz-token";
    game_data.Sever = "http://127.0.0.1:1/";
    game_data.Server_Sate = true;
    game_data.Node_Connection = true;
    // The body's size also picks the client state: odd puts it in a room, a multiple of three
    // makes a table scene active. Size 3 gives both, size 4 neither.
    if (size % 2 == 1)
        game_data.Room_ID = "room-1";

    testing::ScriptedHttpClient http(loop);
    // Every request gets this same body, however often it is repeated.
    http.script = [&body](const core::HttpRequest&) { return std::optional<std::string>(body); };
    net::WebApiClient web(http, game_data);
    testing::FakePacketSender packets(loop, game_data);
    testing::FakeSceneSwitcher scenes;
    scenes.active = size % 3 == 0 ? "V_Player_Match_6" : "V_Lobby";
    net::DualLoginCheck watchdog(loop, web, packets, scenes, game_data);

    watchdog.CheckStart();
    // Forty frames of 0.25 make ten seconds of frame time.
    for (int frame = 0; frame < 40; ++frame)
        loop.tick(0.25);
    return 0;
}
