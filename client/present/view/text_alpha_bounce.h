#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/components/label.h"

#include <vector>

namespace holdem::present {

// Pulses labels' opacity with the shared alpha pulse while shown.
class TextAlphaBounce : public core::Component {
public:
    // Labels to pulse; the element's own label when empty.
    std::vector<core::Ref<core::Label>> Target;
    // (opacity, seconds) of the two fades.
    float FadeIn[2] = {1, 1};
    float FadeOut[2] = {0, 1};
    // Cycles; -1 for ever, 0 only resets the opacity.
    int Count = 0;

    // Called when the element is shown: starts one pulse per label.
    void OnEnable();
};

} // namespace holdem::present
