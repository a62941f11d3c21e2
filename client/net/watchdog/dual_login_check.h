#pragma once

#include "client/core/frame/sequence.h"
#include "client/net/watchdog/packet_sender.h"
#include "client/net/watchdog/scene_switcher.h"
#include "common/json_text.h"

#include <functional>

namespace holdem::core {
class FrameLoop;
struct GameData;
} // namespace holdem::core

namespace holdem::net {

class WebApiClient;

// Sounds that belong to the table and the lobby; empty hooks do nothing.
struct WatchdogSounds {
    std::function<void()> stop_timer_sound;
    std::function<void()> play_lobby_music;
};

// Asks the web API once a second whether the account was signed in elsewhere, whether the game
// server is still open, and whether a notice or a deposit has arrived; ends the session when it
// must. Lives for the whole process, so its sequences survive the scene changes they cause.
class DualLoginCheck {
public:
    // How long leaving a table may wait for "TimerOFF" and "Room Exit" to leave the queue.
    static constexpr double packet_send_bound_seconds = 3.0;
    static constexpr double poll_interval_seconds = 1.0;

    DualLoginCheck(core::FrameLoop& loop, WebApiClient& web, PacketSender& packets, SceneSwitcher& scenes,
                   core::GameData& game_data, WatchdogSounds sounds = {});
    ~DualLoginCheck();
    DualLoginCheck(const DualLoginCheck&) = delete;
    DualLoginCheck& operator=(const DualLoginCheck&) = delete;

    // Starts the polling loop unless a duplicate login is flagged. Ignored while the loop runs
    // (so loops never stack) and while the session is being ended.
    void CheckStart();
    // Ends the session and shows the login screen; runs on this object. A second call while one
    // runs is ignored.
    core::SequenceHandle GoLogIn();

    bool polling() const { return m_poll.running(); }
    bool going_to_login() const { return m_go_log_in.running(); }

private:
    core::Sequence poll_loop();
    core::Sequence go_log_in();
    core::Sequence InLobby();
    void handle_answer(const Json& answer);
    bool keep_polling() const;
    bool in_room() const;

    core::FrameLoop& m_loop;
    WebApiClient& m_web;
    PacketSender& m_packets;
    SceneSwitcher& m_scenes;
    core::GameData& m_game_data;
    WatchdogSounds m_sounds;
    core::SequenceHandle m_poll;
    core::SequenceHandle m_go_log_in;
    // Last: stops the sequences above before the members they use go.
    core::SequenceOwner m_owner;
};

} // namespace holdem::net
