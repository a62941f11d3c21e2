/*
 * Moves and fades one image in an endless sequence started by `awake`. Position and opacity are
 * both computed from the time elapsed in the current pass, so the speed does not depend on the
 * frame rate.
 */
#include "client/lobby/scroll_move_lobby.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"

#include <algorithm>

namespace holdem::lobby {

ScrollMove_Lobby::ScrollMove_Lobby(core::FrameLoop& loop) : m_loop(loop) {
    run_sequences_on(loop);
}

void ScrollMove_Lobby::awake() {
    sequences().start(sweep());
}

// Full from 0.75 s to 2.6 s, half gone at 2.975 s and 0 from 3.35 s on, before the 4 s crossing
// ends.
double ScrollMove_Lobby::opacity_at(double seconds) {
    if (seconds < fade_seconds)
        return seconds / fade_seconds;
    if (seconds < fade_seconds + hold_seconds)
        return 1;
    return std::max(0.0, 1 - (seconds - fade_seconds - hold_seconds) / fade_seconds);
}

void ScrollMove_Lobby::set_opacity(double opacity) {
    // Only the alpha changes; the image keeps its tint.
    core::Color color = node().color();
    color.a = opacity;
    node().set_color(color);
}

core::Sequence ScrollMove_Lobby::sweep() {
    // From -512 to 1024 is 1536 units at 384 a second: 4 seconds, then 2 of rest.
    const double travel_seconds = (end_point.x - start_point.x) / speed;
    core::Node& image = node();
    auto shown = [&image] { return image.active_in_hierarchy(); };
    for (;;) {
        co_await core::wait_until(shown);
        image.set_position(start_point);
        set_opacity(0);
        double elapsed = 0;
        for (;;) {
            co_await core::next_frame();
            // Hidden in mid-pass: back to the outer loop, which waits until the image is shown and
            // resets position, opacity and clock.
            if (!shown())
                break;
            elapsed += m_loop.time().delta_time();
            if (elapsed < travel_seconds) {
                image.set_position({start_point.x + speed * elapsed, start_point.y, 0});
                set_opacity(opacity_at(elapsed));
            } else if (elapsed < travel_seconds + rest_seconds) {
                image.set_position(start_point);
                set_opacity(0);
            } else {
                set_opacity(1);
                elapsed = 0;
            }
        }
    }
}

} // namespace holdem::lobby
