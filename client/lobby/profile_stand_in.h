#pragma once

#include "client/core/scene/component.h"

#include <string>
#include <vector>

namespace holdem::lobby {

// The profile panel's part that exists before the profile screen does: its level emblems, level 1
// first, which the lobby shows too.
class Info : public core::Component {
public:
    std::vector<std::string> m_LevelEmblems;
};

} // namespace holdem::lobby
