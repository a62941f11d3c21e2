/*
 * Limits the fill amount to 0..1, so 1.5 is stored as 1.
 */
#include "client/core/scene/components/image.h"

#include <algorithm>

namespace holdem::core {

void Image::set_fill_amount(double amount) {
    m_fill_amount = std::clamp(amount, 0.0, 1.0);
}

} // namespace holdem::core
