#pragma once

#include "client/core/scene/geometry.h"

namespace holdem::lobby {

// Plain tints shared by the lobby's panels: a row of choices shows the chosen one's text in black.
inline constexpr core::Color white{1, 1, 1, 1};
inline constexpr core::Color black{0, 0, 0, 1};

} // namespace holdem::lobby
