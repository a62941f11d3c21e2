#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/ref.h"
#include "client/core/singleton.h"

namespace holdem::core {
class ViewBinder;
}

namespace holdem::present {

// The busy indicator over the whole screen: a dimmed overlay, a spinning circle, and a chip that
// flips half a turn each time the circle completes one. One instance for the process.
class LoadingCircle : public core::MonoSingleton<LoadingCircle> {
public:
    static constexpr std::string_view singleton_name = "LoadingCircle";
    static constexpr std::string_view template_name = "LoadingCircle";
    static constexpr float default_dim = 150;
    static constexpr double circle_degrees_per_second = -300;
    static constexpr double chip_degrees_per_second = -600;

    core::NodeRef Chip;
    core::NodeRef Circle;
    // The overlay; its first child carries the dimming image.
    core::NodeRef Canvas;
    // Overlay opacity on a 0..255 scale.
    float Dimfloat = default_dim;
    bool Loop = false;

    void awake() override;
    // Finds Canvas, Circle and Chip in the indicator's template.
    void bind_view(core::ViewBinder& views);

    // Shows the indicator and starts both animations. While already on, the animations restart
    // from their current angles (they never run twice over).
    void On();
    // Hides it, stops the animations and sets Dimfloat back to 150. Harmless when off.
    void Off();

private:
    core::Sequence circle_loop();
    core::Sequence chip_flip();
    void apply_dim();

    core::SequenceHandle m_circle;
    core::SequenceHandle m_chip;
    double m_circle_angle = 0;
};

} // namespace holdem::present
