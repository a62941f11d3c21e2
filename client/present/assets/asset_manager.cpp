/*
 * Fills a node with its artwork once, in the first frame the node is active. awake() settles the
 * name and registers a per-frame check, which calls show(), and show() hands over to one method
 * per kind. Those methods fetch from AssetBundleLoader and leave the node's picture or slot as it
 * was when the asset is missing. The process-wide LoadingContinu links separate instances: a
 * sprite fill writes it, and a Loading fill reads it later. The last part reads and writes the
 * component as scene JSON.
 */
#include "client/present/assets/asset_manager.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_file.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/assets/material.h"
#include "common/log.h"

#include <array>

namespace holdem::present {

std::string AssetManager::LoadingContinu;

AssetManager::AssetManager(Bunble_Type bunble_type, Asset_Type asset_type, std::string asset_name,
                           std::vector<std::string> asset_name_array)
    : BunbleType(bunble_type), AssetType(asset_type), AssetName(std::move(asset_name)),
      AssetNameArray(std::move(asset_name_array)) {}

// A copy of an object that was already filled carries its content (picture, child, materials)
// with it, so it is not filled a second time; a copy of an unshown one fills itself when shown.
AssetManager::AssetManager(const AssetManager& other)
    : core::CopyableComponent<AssetManager>(other), BunbleType(other.BunbleType), AssetType(other.AssetType),
      AssetName(other.AssetName), AssetNameArray(other.AssetNameArray), m_shown(other.m_shown) {}

void AssetManager::awake() {
    // Only these two kinds can take the node's name. With ObjectName on a node called "UI/Lock",
    // AssetName becomes "UI/Lock" and the type becomes Parameter. show_sprite() and
    // show_material() do nothing for ObjectName, so this has to run before show().
    if (BunbleType == Bunble_Type::Sprite || BunbleType == Bunble_Type::Material) {
        if (AssetType == Asset_Type::ObjectName) {
            AssetType = Asset_Type::Parameter;
            AssetName = node().name();
        } else if (AssetType == Asset_Type::Parameter && AssetName == name_placeholder) {
            AssetName = node().name();
        }
    }
    // Without a frame loop nothing is registered, and the node stays unfilled until show() is
    // called directly. A copy of a filled object stops here too.
    auto* loop = core::FrameLoop::current();
    if (!loop || m_shown)
        return;
    // The callback captures this, so it must not outlive the component.
    m_waiting_for_show = loop->add_update([this] {
        if (!m_shown && node().active_in_hierarchy() && !node().destroy_pending())
            show();
    });
}

// Marked as shown before the fill is tried, so a missing asset is not looked up again every frame.
// There is no test of m_shown here: a second direct call fills again, and for a template that adds
// another child.
void AssetManager::show() {
    m_shown = true;
    m_waiting_for_show.reset();
    switch (BunbleType) {
    case Bunble_Type::Sprite:
        show_sprite();
        break;
    case Bunble_Type::Template:
        show_template();
        break;
    case Bunble_Type::Loading:
        show_loading();
        break;
    case Bunble_Type::Material:
        show_material();
        break;
    }
}

void AssetManager::show_sprite() {
    std::string name;
    if (AssetType == Asset_Type::Parameter) {
        name = AssetName;
    } else if (AssetType == Asset_Type::Array) {
        if (AssetNameArray.empty())
            return;
        // Indexing relies on range() excluding its upper bound: three names allow 0, 1 or 2.
        auto& random = AssetBundleLoader::instance().random();
        name = AssetNameArray[static_cast<std::size_t>(
            random.range(0, static_cast<int>(AssetNameArray.size())))];
    } else {
        return;
    }
    // Remembered before the image and the asset are checked, so the name is kept even if this node
    // displays nothing. The match is case-sensitive and works anywhere in the name, as in
    // "Loading/Loading_H2".
    if (name.find("Loading") != std::string::npos)
        LoadingContinu = name;
    auto* image = node().get<core::Image>();
    if (!image)
        return;
    if (auto sprite = AssetBundleLoader::instance().GetAssetBundleSprite(name, false))
        image->set_sprite(std::move(*sprite));
}

// Uses AssetName whatever AssetType says. awake() does not replace the placeholder for this kind,
// so the scene file has to give the template's name.
void AssetManager::show_template() {
    if (auto copy = AssetBundleLoader::instance().GetAssetBundleTemplate(AssetName))
        node().add_child(std::move(copy));
}

// Depends on an earlier sprite fill having set LoadingContinu; until then it logs the error and
// leaves the image alone.
void AssetManager::show_loading() {
    if (LoadingContinu.empty()) {
        log_error(no_loading_picture_error);
        return;
    }
    auto* image = node().get<core::Image>();
    if (!image)
        return;
    if (auto sprite = AssetBundleLoader::instance().GetAssetBundleSprite(LoadingContinu, false))
        image->set_sprite(std::move(*sprite));
}

void AssetManager::show_material() {
    auto& loader = AssetBundleLoader::instance();
    // The slots component is added even if no material is found afterwards.
    auto* slots = node().get<MaterialSlots>();
    if (!slots)
        slots = &node().add<MaterialSlots>();
    if (AssetType == Asset_Type::Parameter) {
        if (auto material = loader.GetAssetBundleMaterial(AssetName, false))
            slots->set(0, std::move(*material));
        return;
    }
    if (AssetType != Asset_Type::Array)
        return;
    // Position in the array is the slot number. If the second of three names is missing, slots 0
    // and 2 are set and slot 1 keeps what it had, or is blank in a new list.
    for (std::size_t i = 0; i < AssetNameArray.size(); ++i)
        if (auto material = loader.GetAssetBundleMaterial(AssetNameArray[i], false))
            slots->set(i, std::move(*material));
}

namespace {

// Both tables must follow the order of their enums, because the position is cast to the enum on
// reading and back on writing: "Loading" is 2 in both.
constexpr std::array<std::string_view, 4> kind_names{"Sprite", "Template", "Loading", "Material"};
constexpr std::array<std::string_view, 3> source_names{"ObjectName", "Parameter", "Array"};

// An absent key counts as success and leaves the default in out; false means a value that is not a
// string or not in the table.
template <class Enum, std::size_t N>
bool read_choice(const nlohmann::ordered_json& json, const char* key,
                 const std::array<std::string_view, N>& names, Enum& out) {
    if (!json.contains(key))
        return true;
    if (!json[key].is_string())
        return false;
    const auto text = json[key].get<std::string>();
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            out = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

} // namespace

// Registers a reader and a writer for the component. The reader returns null as soon as a field
// has the wrong type or an unknown choice, and absent fields keep their defaults.
void register_asset_manager_component() {
    core::register_component_type(
        "AssetManager",
        [](const nlohmann::ordered_json& json) -> std::unique_ptr<core::Component> {
            auto manager = std::make_unique<AssetManager>();
            if (!read_choice(json, "kind", kind_names, manager->BunbleType) ||
                !read_choice(json, "source", source_names, manager->AssetType))
                return nullptr;
            if (json.contains("name")) {
                if (!json["name"].is_string())
                    return nullptr;
                manager->AssetName = json["name"].get<std::string>();
            }
            if (json.contains("names")) {
                if (!json["names"].is_array())
                    return nullptr;
                for (const auto& item : json["names"]) {
                    if (!item.is_string())
                        return nullptr;
                    manager->AssetNameArray.push_back(item.get<std::string>());
                }
            }
            return manager;
        },
        [](const core::Component& component, nlohmann::ordered_json& out) {
            const auto* manager = dynamic_cast<const AssetManager*>(&component);
            if (!manager)
                return false;
            // Fields are written as they stand now, so a sprite that was ObjectName before awake()
            // is written as Parameter with the node's name.
            out["kind"] = kind_names[static_cast<std::size_t>(manager->BunbleType)];
            out["source"] = source_names[static_cast<std::size_t>(manager->AssetType)];
            out["name"] = manager->AssetName;
            // Left out when empty; the reader then ends up with an empty array as well.
            if (!manager->AssetNameArray.empty())
                out["names"] = manager->AssetNameArray;
            return true;
        });
}

} // namespace holdem::present
