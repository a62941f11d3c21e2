/*
 * Swaps template objects under one scene point so that the chips on show match an amount. The
 * amount gives an artwork name, the name picks the template, and the new object takes that name,
 * which is how a later call recognises a pile that is already right. The single pile and the
 * showdown's split piles share the same point, so either call clears what the other left.
 */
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
    // present_pile skips children marked here, so the pile added next is the one found even while
    // an old one is still listed.
    for (core::Node* child : point->children())
        child->destroy();
    if (total > 0)
        add_pile(*point, total);
}

std::vector<core::NodeRef> ChipPile::SplitPiles(const std::vector<std::int64_t>& amounts) {
    std::vector<core::NodeRef> piles;
    core::Node* point = chipPilePoint.get();
    // One empty reference per amount, so callers can still index the result like the amounts.
    if (!point)
        return std::vector<core::NodeRef>(amounts.size());
    for (core::Node* child : point->children())
        child->destroy();
    for (std::int64_t amount : amounts) {
        core::Node* pile = add_pile(*point, amount);
        // A failed pile keeps its place: if the second of three amounts has no template, entry 1
        // is empty and entry 2 still belongs to the third.
        piles.push_back(pile ? pile->ref() : core::NodeRef());
    }
    return piles;
}

core::NodeRef ChipPile::present() const {
    const core::Node* point = chipPilePoint.get();
    core::Node* pile = point ? present_pile(*point) : nullptr;
    return pile ? pile->ref() : core::NodeRef();
}

core::Node* ChipPile::add_pile(core::Node& point, std::int64_t amount) {
    const std::string name =
        std::string(pile_prefix) + core::CustomFunction(m_data).ChipArtworkName(static_cast<double>(amount));
    auto pile = present::AssetBundleLoader::instance().GetAssetBundleTemplate(name);
    if (!pile) {
        log_error("TableChipTrans: no template " + name);
        return nullptr;
    }
    pile->set_name(name);
    pile->set_position({});
    pile->set_rotation({});
    pile->set_scale({1, 1, 1});
    // The point takes ownership; the returned pointer only observes the pile.
    core::Node& added = point.add_child(std::move(pile));
    return &added;
}

} // namespace holdem::table
