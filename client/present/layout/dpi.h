#pragma once

#include "client/core/scene/component.h"

namespace holdem::present {

// Whole pixels for a distance in centimetres on a screen of the given dots per inch (truncated).
int pixels_for_centimetres(double centimetres, double dpi);

// `DPI`: sets the input's drag threshold from a physical distance when its screen opens.
class DPI : public core::CopyableComponent<DPI> {
public:
    double dragThresholdCM = 0.5;

    void awake() override { SetDragThreshold(); }
    void SetDragThreshold();
};

} // namespace holdem::present
