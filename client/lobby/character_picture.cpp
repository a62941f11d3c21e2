/*
 * Checks a character number against the enum before building the sprite path from the enum's name,
 * so a number without a name returns early and never reaches the asset loader.
 */
#include "client/lobby/character_picture.h"

#include "client/core/session/enums.h"
#include "client/present/assets/asset_bundle_loader.h"

namespace holdem::lobby {

std::optional<std::string> character_picture(const present::AssetBundleLoader& assets,
                                             std::int32_t character) {
    const auto name = core::enum_from_value<core::Character_Name>(character);
    if (!name)
        return std::nullopt;
    return assets.GetAssetBundleSprite("Character_2D/" + std::string(core::enum_name(*name)), false);
}

} // namespace holdem::lobby
