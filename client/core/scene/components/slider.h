#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/listeners.h"

namespace holdem::core {

// Values are doubles so that whole amounts of money stay exact far above 2^24.
class Slider : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Slider>(*this); }

    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable) { m_interactable = interactable; }
    double min_value() const { return m_min; }
    double max_value() const { return m_max; }
    // Re-clamps the value into the new range.
    void set_range(double min, double max, Notify notify = Notify::Yes);
    bool whole_numbers() const { return m_whole_numbers; }
    void set_whole_numbers(bool whole) { m_whole_numbers = whole; }
    double value() const { return m_value; }
    // Clamped to the range (and rounded when whole_numbers); handlers run when it changes.
    void set_value(double value, Notify notify = Notify::Yes);
    // 0..1 within the range; 0 for an empty range.
    double normalized_value() const;
    void set_normalized_value(double normalized, Notify notify = Notify::Yes);
    Listeners<double>& on_value_changed() { return m_on_value_changed; }

private:
    double clamp(double value) const;

    bool m_interactable = true;
    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
    bool m_whole_numbers = false;
    Listeners<double> m_on_value_changed;
};

} // namespace holdem::core
