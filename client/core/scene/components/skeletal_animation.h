#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"

#include <string>
#include <vector>

namespace holdem::core {

struct AnimationClip {
    std::string name;
    double duration = 0; // seconds
};

enum class AnimationLoop { Once, Loop };

// A skeleton with named clips, played on track 0. Time advances with the frame's scaled time
// multiplied by the component's own time scale, while it is active and enabled.
class SkeletalAnimation : public Component {
public:
    SkeletalAnimation() = default;
    SkeletalAnimation(const SkeletalAnimation& other);
    std::unique_ptr<Component> clone() const override { return std::make_unique<SkeletalAnimation>(*this); }
    // Subscribes to the current frame loop's updates.
    void awake() override;

    // The skeleton asset's name.
    const std::string& skeleton() const { return m_skeleton; }
    void set_skeleton(std::string name) { m_skeleton = std::move(name); }
    const std::vector<AnimationClip>& clips() const { return m_clips; }
    void set_clips(std::vector<AnimationClip> clips) { m_clips = std::move(clips); }
    const AnimationClip* find_clip(std::string_view name) const;
    const std::string& skin() const { return m_skin; }
    void set_skin(std::string skin) { m_skin = std::move(skin); }

    // Starts the clip from its beginning. A clip the skeleton lacks logs a line and counts as
    // complete at once, so nothing waits on it for ever.
    void play(std::string_view name, AnimationLoop loop = AnimationLoop::Once);
    void stop();
    const std::string& current_clip() const { return m_current; }
    AnimationLoop loop() const { return m_loop; }
    // True once a non-looping clip has played to its end (and when nothing is playing).
    bool track0_complete() const;
    // Seconds into the current clip (keeps growing while looping).
    double track_time() const { return m_track_time; }
    double time_scale() const { return m_time_scale; }
    void set_time_scale(double scale) { m_time_scale = scale; }

    void advance(double seconds);

private:
    std::string m_skeleton;
    std::string m_skin;
    std::vector<AnimationClip> m_clips;
    std::string m_current;
    AnimationLoop m_loop = AnimationLoop::Once;
    double m_track_time = 0;
    double m_duration = 0;
    double m_time_scale = 1;
    Subscription m_update;
};

} // namespace holdem::core
