#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"

namespace holdem::core {
class FrameLoop;
}

namespace holdem::lobby {

// The lobby's decorative sweep: while its image is shown it crosses from the start point to the
// end point, fading in and out on the way, then rests at the start and goes again. Shown anew,
// it starts over from the start point.
class ScrollMove_Lobby : public core::Component {
public:
    static constexpr core::Vec3 start_point{-512, 280, 0};
    static constexpr core::Vec3 end_point{-2 * start_point.x, start_point.y, 0};
    // A quarter of the way a second.
    static constexpr double speed = (end_point.x - start_point.x) / 4;
    static constexpr double fade_seconds = 0.75;
    static constexpr double hold_seconds = 1.85;
    static constexpr double rest_seconds = 2.0;

    explicit ScrollMove_Lobby(core::FrameLoop& loop);
    void awake() override;

    // The image's opacity this far into a pass.
    static double opacity_at(double seconds);

private:
    core::Sequence sweep();
    void set_opacity(double opacity);

    core::FrameLoop& m_loop;
};

} // namespace holdem::lobby
