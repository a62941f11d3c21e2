#pragma once

#include "client/core/scene/ref.h"

#include <cstdint>
#include <vector>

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
    // The showdown's piles: the present pile goes and one pile per amount comes, in order, each
    // at the point's origin. An amount whose artwork has no template gets an empty reference.
    std::vector<core::NodeRef> SplitPiles(const std::vector<std::int64_t>& amounts);
    // The pile now shown (the first one); empty when there is none.
    core::NodeRef present() const;

private:
    // A new pile object for the amount under the point; null without a template.
    core::Node* add_pile(core::Node& point, std::int64_t amount);

    core::GameData& m_data;
};

} // namespace holdem::table
