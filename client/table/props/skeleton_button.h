#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/component.h"
#include "client/core/scene/listeners.h"

#include <vector>

namespace holdem::core {
class SkeletalAnimation;
struct AnimationClip;
} // namespace holdem::core

namespace holdem::table {

// `SkeletonButton`: a button drawn by a skeletal animation: an intro (the skeleton's animation 1,
// once), then its idle (animation 0, looping). A tap fires the click event.
class SkeletonButton : public core::Component {
public:
    bool isAwakePlay = true;
    bool isPlayAnim = false;

    // Wires the node's skeleton and button; runs the intro when isAwakePlay is set.
    void awake() override;
    // Runs the intro again unless one is running.
    void OnSkeletonReStart();
    core::Listeners<>& on_click() { return m_on_click; }
    void click() { m_on_click.invoke(); }

    // The skeleton's animations in its own order, read on first use.
    const std::vector<core::AnimationClip>& animations();
    core::SkeletalAnimation* skeleton() const;

private:
    core::Sequence intro();

    std::vector<core::AnimationClip> m_animations;
    bool m_animations_read = false;
    core::Listeners<> m_on_click;
};

} // namespace holdem::table
