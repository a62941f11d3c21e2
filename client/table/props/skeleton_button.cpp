/*
 * Passes taps from the node's button on to its own listeners and runs a two-part animation, an
 * intro followed by a looping idle. The clip list is cached on first use, and isPlayAnim keeps a
 * second intro from starting over a running one.
 */
#include "client/table/props/skeleton_button.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "common/log.h"

namespace holdem::table {

core::SkeletalAnimation* SkeletonButton::skeleton() const {
    return node().get_in_children<core::SkeletalAnimation>();
}

const std::vector<core::AnimationClip>& SkeletonButton::animations() {
    if (!m_animations_read) {
        if (auto* animation = skeleton())
            m_animations = animation->clips();
        // An empty result is not cached, so a skeleton that has no clips yet is read again on the
        // next call.
        m_animations_read = !m_animations.empty();
    }
    return m_animations;
}

void SkeletonButton::awake() {
    if (auto* button = node().get<core::Button>())
        button->on_click().add([life = life(), this] {
            // The button's listener can outlive this component, so the life token is checked
            // before this is used.
            if (!life.expired())
                click();
        });
    if (isAwakePlay && core::FrameLoop::current())
        OnSkeletonReStart();
}

void SkeletonButton::OnSkeletonReStart() {
    if (isPlayAnim)
        return;
    sequences().start(intro());
}

core::Sequence SkeletonButton::intro() {
    const auto& clips = animations();
    auto* animation = skeleton();
    if (!animation || clips.size() < 2) {
        log_warning("SkeletonButton on " + node().name() + " needs a skeleton with two animations");
        co_return;
    }
    isPlayAnim = true;
    animation->play(clips[1].name, core::AnimationLoop::Once);
    co_await core::wait_seconds(clips[1].duration);
    // The skeleton may be gone after the wait, so the earlier pointer is not reused.
    if (auto* still_there = skeleton())
        still_there->play(clips[0].name, core::AnimationLoop::Loop);
    isPlayAnim = false;
}

} // namespace holdem::table
