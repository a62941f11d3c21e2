/*
 * Plays one clip at a time on a clock driven by the frame loop. play() picks the clip and rewinds,
 * advance() moves the clock, and track0_complete() compares it with the clip's duration. An empty
 * m_current means nothing is playing: the clock then stands still and the track counts as
 * complete.
 */
#include "client/core/scene/components/skeletal_animation.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"
#include "common/log.h"

namespace holdem::core {

// The copy goes on from the same point of the same clip, but needs its own awake() to be driven by
// a loop.
SkeletalAnimation::SkeletalAnimation(const SkeletalAnimation& other)
    : Component(other), m_skeleton(other.m_skeleton), m_skin(other.m_skin), m_clips(other.m_clips),
      m_current(other.m_current), m_loop(other.m_loop), m_track_time(other.m_track_time),
      m_duration(other.m_duration), m_time_scale(other.m_time_scale) {}

void SkeletalAnimation::awake() {
    if (FrameLoop* loop = FrameLoop::current()) {
        m_update = loop->add_update([this, loop] {
            if (active_and_enabled())
                advance(loop->time().delta_time());
        });
    }
}

const AnimationClip* SkeletalAnimation::find_clip(std::string_view name) const {
    for (auto& clip : m_clips)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

void SkeletalAnimation::play(std::string_view name, AnimationLoop loop) {
    m_loop = loop;
    m_track_time = 0;
    const AnimationClip* clip = find_clip(name);
    if (!clip) {
        log_warning("skeleton '" + m_skeleton + "' has no animation '" + std::string(name) + "'");
        m_current.clear();
        m_duration = 0;
        return;
    }
    m_current = clip->name;
    // Copied here, so a later set_clips() does not alter the clip that is already playing.
    m_duration = clip->duration;
}

void SkeletalAnimation::stop() {
    m_current.clear();
    m_track_time = 0;
    m_duration = 0;
}

bool SkeletalAnimation::track0_complete() const {
    if (m_current.empty())
        return true;
    return m_loop == AnimationLoop::Once && m_track_time >= m_duration;
}

void SkeletalAnimation::advance(double seconds) {
    if (m_current.empty() || !(seconds > 0) || !(m_time_scale > 0))
        return;
    m_track_time += seconds * m_time_scale;
    // At time scale 2, a step of 0.6 seconds into a 1 second clip gives 1.2, which is cut to 1 and
    // counts as complete.
    if (m_loop == AnimationLoop::Once && m_track_time > m_duration)
        m_track_time = m_duration;
}

} // namespace holdem::core
