#pragma once

#include "client/core/singleton.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/material.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::core {
class AssetSource;
class Node;
} // namespace holdem::core

namespace holdem::present {

// Folder prefixes under the assets root. Paths are case-sensitive: "Materialbundle/" keeps its
// capital.
inline constexpr std::string_view sprite_folder = "spritebundle/";
inline constexpr std::string_view card_folder_original = "spritebundle/Card_Option/Original/";
inline constexpr std::string_view card_folder_color = "spritebundle/Card_Option/Color/";
inline constexpr std::string_view big_card_subfolder = "BIG/";
inline constexpr std::string_view template_folder = "prefabbundle/";
inline constexpr std::string_view material_folder = "Materialbundle/";
inline constexpr std::string_view json_folder = "TranslationString/";

inline constexpr std::string_view sprite_extension = ".png";
inline constexpr std::string_view json_extension = ".json";

// The card folder for a `Card_UI_Type`: 0 the standard design, 1 the colour design, any other
// value no folder at all (the card name alone).
std::string_view card_folder(int card_ui_type);

// `AssetBundleLoader`: every picture, template, material and JSON text asset is looked up here by
// kind and name. A sprite is returned as its asset path with extension
// ("spritebundle/GameResult/Flush.png"), which is what an Image's sprite holds.
// A name that is not a safe relative path, or has no asset of the kind, yields nothing.
class AssetBundleLoader : public core::Singleton<AssetBundleLoader> {
public:
    // The built-in assets; set once at start-up (tests set their own). Without one nothing loads.
    void set_source(const core::AssetSource* source) { m_source = source; }
    const core::AssetSource* source() const { return m_source; }
    // The random source for pictures picked from a list; a WELL512 seeded at first use unless set.
    void set_random(core::UniformRandom* random) { m_random = random; }
    core::UniformRandom& random();

    std::optional<std::string> GetAssetBundleSprite(std::string_view assetName, bool IsCard) const;
    std::optional<std::string> GetAssetBundleBigSprite(std::string_view assetName, bool IsCard) const;
    std::unique_ptr<core::Node> GetAssetBundleTemplate(std::string_view assetName) const;
    // With IsCard, the texture is the card picture of the same name in the chosen design's folder
    // (kept as is when that design has no such picture).
    std::optional<Material> GetAssetBundleMaterial(std::string_view assetName, bool IsCard) const;
    std::optional<nlohmann::ordered_json> GetAssetBundleJSON(std::string_view assetName) const;

    // The card design in force: `Card_UI_Type` of the loaded settings, 0 before they are loaded.
    static int card_ui_type();

private:
    std::optional<std::string> existing(std::string_view folder, std::string_view name,
                                        std::string_view extension) const;

    const core::AssetSource* m_source = nullptr;
    core::UniformRandom* m_random = nullptr;
    std::unique_ptr<core::UniformRandom> m_own_random;
};

} // namespace holdem::present
