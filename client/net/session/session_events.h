#pragma once

#include <functional>

namespace holdem::net {

class NoticeBanner;
class Radis_Connect;

// What the session events ask of layers above the session; an empty hook does nothing.
struct SessionEventHooks {
    std::function<void()> stop_timer_sound;
    std::function<void()> play_lobby_music;
    std::function<void()> show_busy_indicator;
    // The table resets itself for the room the server moved the player to.
    std::function<void()> reset_table_for_new_room;
};

// Registers the session-level event handlers; they stay registered for the whole process.
void register_session_events(Radis_Connect& session, NoticeBanner& notices, SessionEventHooks hooks);

} // namespace holdem::net
