#include "client/table/pot/chip_pile.h"

#include "client/core/scene/node.h"
#include "client/core/util/custom_function.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"

#include <string>

namespace holdem::table {
namespace {

constexpr std::string_view pile_prefix = "chip_";

core::Node* present_pile(const core::Node& point) {
    for (core::Node* child : point.children())
        if (!child->destroy_pending())
            return child;
    return nullptr;
}

} // namespace

ChipPile::ChipPile(core::GameData& data) : m_data(data) {}

void ChipPile::TableChipTrans(std::int64_t total) {
    core::Node* point = chipPilePoint.get();
    if (!point)
        return;
    const std::string name =
        std::string(pile_prefix) + core::CustomFunction(m_data).ChipArtworkName(static_cast<double>(total));
    // Piles are named exactly after their artwork, so the whole name is compared: "chip_150"
    // must replace "chip_150+", and "chip_1" must replace "chip_10".
    if (const core::Node* pile = present_pile(*point); pile && pile->name() == name)
        return;
    for (core::Node* child : point->children())
        child->destroy();
    if (total <= 0)
        return;
    auto pile = present::AssetBundleLoader::instance().GetAssetBundleTemplate(name);
    if (!pile) {
        log_error("TableChipTrans: no template " + name);
        return;
    }
    pile->set_name(name);
    pile->set_position({});
    pile->set_rotation({});
    point->add_child(std::move(pile));
}

} // namespace holdem::table
