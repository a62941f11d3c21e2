#pragma once

#include "client/core/scene/geometry.h"

#include <string_view>

namespace holdem::table {

// The win-odds label of each seat view: -1 the local seat, 0 and up the opponent views. Seat views
// implement it; showing enables the label and sets its colour and text.
class OddsLabels {
public:
    virtual ~OddsLabels() = default;
    virtual void show_odds(int view_index, std::string_view text, core::Color colour) = 0;
};

} // namespace holdem::table
