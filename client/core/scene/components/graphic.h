#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"

namespace holdem::core {

enum class FadeClock { Scaled, Unscaled };

// What images and labels share: a colour and a displayed opacity that multiplies its alpha and
// can be faded over time without touching the colour.
class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void set_color(Color color) { m_color = color; }
    double displayed_alpha() const { return m_displayed_alpha; }
    // Stops a running fade.
    void set_displayed_alpha(double alpha);
    // Fades the displayed opacity to target over the duration; 0 seconds applies it at once.
    void cross_fade_alpha(double target, double seconds, FadeClock clock = FadeClock::Scaled);
    bool fading() const { return m_fade.active(); }

protected:
    Graphic() = default;
    Graphic(const Graphic& other)
        : Component(other), m_color(other.m_color), m_displayed_alpha(other.m_displayed_alpha) {}

private:
    Color m_color;
    double m_displayed_alpha = 1;
    Subscription m_fade;
};

} // namespace holdem::core
