#pragma once

#include "client/core/scene/component.h"

namespace holdem::present {

// A sprite layer's drawing order among its siblings: higher values are drawn later (on top).
// Siblings without one keep their child order.
class SortingOrder : public core::CopyableComponent<SortingOrder> {
public:
    int value = 0;
};

} // namespace holdem::present
