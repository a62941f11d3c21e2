/*
 * Turns an asset kind and a name into a path, a node tree, a material or parsed JSON. Lookups go
 * through existing(), which joins folder, name and extension and asks the asset source for the
 * result. Card lookups read the design setting on every call, so a changed setting takes effect
 * with the next lookup. Failure gives an empty result, and malformed JSON is logged as well.
 */
#include "client/present/assets/asset_bundle_loader.h"

#include "client/core/assets.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_file.h"
#include "client/core/session/game_data.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_name.h"
#include "common/log.h"

#include <random>

namespace holdem::present {

std::string_view card_folder(int card_ui_type) {
    switch (card_ui_type) {
    case 0:
        return card_folder_original;
    case 1:
        return card_folder_color;
    default:
        return {};
    }
}

// A generator passed to set_random takes precedence and is not owned. Otherwise one is created on
// first use and kept, so later calls continue the same sequence.
core::UniformRandom& AssetBundleLoader::random() {
    if (m_random)
        return *m_random;
    if (!m_own_random)
        m_own_random = std::make_unique<core::Well512>(std::random_device{}());
    return *m_own_random;
}

int AssetBundleLoader::card_ui_type() {
    const auto& settings = core::GameData::instance().clientSaveData;
    return settings ? settings->Card_UI_Type : 0;
}

std::optional<std::string> AssetBundleLoader::existing(std::string_view folder, std::string_view name,
                                                       std::string_view extension) const {
    if (!m_source)
        return std::nullopt;
    std::string path(folder);
    path += name;
    // Checked before the extension is added: an empty name leaves "spritebundle/", whose last
    // segment is empty, while "spritebundle/.png" would pass.
    if (!is_safe_asset_path(path))
        return std::nullopt;
    path += extension;
    if (!m_source->exists(path))
        return std::nullopt;
    return path;
}

std::optional<std::string> AssetBundleLoader::GetAssetBundleSprite(std::string_view assetName,
                                                                   bool IsCard) const {
    return existing(IsCard ? card_folder(card_ui_type()) : sprite_folder, assetName, sprite_extension);
}

std::optional<std::string> AssetBundleLoader::GetAssetBundleBigSprite(std::string_view assetName,
                                                                      bool IsCard) const {
    if (!IsCard)
        return existing(sprite_folder, assetName, sprite_extension);
    // Design 1 gives "spritebundle/Card_Option/Color/BIG/"; an unknown design leaves just "BIG/".
    std::string folder(card_folder(card_ui_type()));
    folder += big_card_subfolder;
    return existing(folder, assetName, sprite_extension);
}

std::unique_ptr<core::Node> AssetBundleLoader::GetAssetBundleTemplate(std::string_view assetName) const {
    // existing() also fails when no source is set, so m_source can be dereferenced below.
    if (!existing(template_folder, assetName, json_extension))
        return nullptr;
    return core::load_template(*m_source, assetName);
}

std::optional<Material> AssetBundleLoader::GetAssetBundleMaterial(std::string_view assetName,
                                                                  bool IsCard) const {
    auto texture = existing(material_folder, assetName, sprite_extension);
    if (!texture)
        return std::nullopt;
    Material material{std::string(assetName), std::move(*texture), std::string(unlit_texture_shader)};
    // The texture under the material folder must exist even for a card; the card picture only
    // replaces it.
    if (IsCard) {
        if (auto card_texture = existing(card_folder(card_ui_type()), assetName, sprite_extension))
            material.texture = std::move(*card_texture);
    }
    return material;
}

std::optional<nlohmann::ordered_json>
AssetBundleLoader::GetAssetBundleJSON(std::string_view assetName) const {
    auto path = existing(json_folder, assetName, json_extension);
    if (!path)
        return std::nullopt;
    auto text = m_source->read_text(*path);
    if (!text)
        return std::nullopt;
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        log_error("JSON asset " + *path + " is not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

} // namespace holdem::present
