#pragma once

#include "client/core/scene/geometry.h"
#include "client/core/scene/node.h"
#include "client/present/assets/asset_bundle_loader.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace holdem::table {

// The point a share t of the way from `from` to `to`.
inline core::Vec3 point_along(core::Vec3 from, core::Vec3 to, double t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

// A card turning over narrows to nothing and widens again: only its horizontal scale changes.
inline void set_width_scale(core::Node& node, double x) {
    const core::Vec3 scale = node.scale();
    node.set_scale({x, scale.y, scale.z});
}

// The action word of an event's "playerbet", as the views and sounds name it ("FOLD", "ALLIN").
inline std::string action_word(std::string playerbet) {
    std::transform(playerbet.begin(), playerbet.end(), playerbet.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return playerbet;
}

// The sprite of a card face by the server's card name ("S14"); none for an unknown name.
inline std::string card_face_sprite(const std::string& name) {
    return present::AssetBundleLoader::instance().GetAssetBundleSprite(name, true).value_or("");
}

} // namespace holdem::table
