#pragma once

#include "client/core/scene/ref.h"

#include <cstdint>

namespace holdem::core {
struct GameData;
} // namespace holdem::core

namespace holdem::table {

// The pile of chips in the middle of the table: one template object under `chipPilePoint`, named
// "chip_" and the artwork for the pot's share of the buy-in. The table controller owns one.
class ChipPile {
public:
    explicit ChipPile(core::GameData& data);

    core::NodeRef chipPilePoint;

    // Shows the pile for the total: the present pile stays when it already is that artwork;
    // otherwise it goes, and a total above 0 brings the new one.
    void TableChipTrans(std::int64_t total);

private:
    core::GameData& m_data;
};

} // namespace holdem::table
