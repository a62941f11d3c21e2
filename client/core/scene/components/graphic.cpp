/*
 * Fades the displayed opacity from a frame-loop update that interpolates between the starting
 * alpha and the target. m_fade holds the one subscription, and both setters drop it first, so two
 * fades never compete for the same value.
 */
#include "client/core/scene/components/graphic.h"

#include "client/core/frame/frame_loop.h"

#include <memory>

namespace holdem::core {

void Graphic::set_displayed_alpha(double alpha) {
    m_fade.reset();
    m_displayed_alpha = alpha;
}

void Graphic::cross_fade_alpha(double target, double seconds, FadeClock clock) {
    m_fade.reset();
    FrameLoop* loop = FrameLoop::current();
    // Zero, negative or NaN durations end here, as does a missing loop, since nothing would drive
    // the fade.
    if (!(seconds > 0) || !loop) {
        m_displayed_alpha = target;
        return;
    }
    struct Fade {
        double from;
        double target;
        double seconds;
        double elapsed = 0;
    };
    auto fade = std::make_shared<Fade>(Fade{m_displayed_alpha, target, seconds});
    m_fade = loop->add_update([this, fade, loop, clock] {
        const Time& time = loop->time();
        fade->elapsed += clock == FadeClock::Scaled ? time.delta_time() : time.unscaled_delta_time();
        if (fade->elapsed >= fade->seconds) {
            m_displayed_alpha = fade->target;
            m_fade.reset();
            return;
        }
        // From 1 to 0 over 2 seconds, 0.5 seconds in gives 0.75.
        m_displayed_alpha = fade->from + (fade->target - fade->from) * (fade->elapsed / fade->seconds);
    });
}

} // namespace holdem::core
