/*
 * Copies the scene's table settings into the context the seats share, turning each sprite setting
 * into the form an Image holds.
 */
#include "client/table/seats/seat_context.h"

#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/scene_settings.h"

namespace holdem::table {
namespace {

std::string sprite(const std::string& name) {
    if (name.empty() || name.starts_with(present::sprite_folder))
        return name;
    // A sprite the bundle lacks becomes an empty name; an empty setting never gets this far, since
    // it is returned above unchanged.
    return present::AssetBundleLoader::instance().GetAssetBundleSprite(name, false).value_or("");
}

} // namespace

void take_scene_settings(SeatContext& context, const HoldemTableSettings& settings) {
    context.IsTableChipTrans = settings.IsTableChipTrans;
    context.objectMoveSpeed = settings.objectMoveSpeed;
    context.backCardSprite = sprite(settings.backCardSprite);
    for (std::size_t k = 0; k < context.turnSprites.size(); ++k)
        context.turnSprites[k] = sprite(settings.turnSprites[k]);
}

} // namespace holdem::table
