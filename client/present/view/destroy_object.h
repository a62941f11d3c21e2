#pragma once

#include "client/core/scene/component.h"

namespace holdem::present {

// Removes its object one (scaled) second after it is first shown: for short-lived effects.
class DestroyObject : public core::Component {
public:
    static constexpr double lifetime_seconds = 1.0;

    // Starts the countdown at once when the object is already shown.
    void awake() override;
    // Called when the object is shown; only the first call counts.
    void OnEnable();

private:
    bool m_counting = false;
};

} // namespace holdem::present
