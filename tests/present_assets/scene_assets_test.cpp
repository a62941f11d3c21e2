// Asset names that live in data or come out of shared code: the scene and template files, and the
// chip artwork names the table derives from bets.
#include "client/core/assets.h"
#include "client/core/session/game_data.h"
#include "client/core/util/custom_function.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/assets/asset_name.h"
#include "common/emoticons.h"
#include "tests/present_assets/assets_root.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace holdem::present {
namespace {

using Json = nlohmann::ordered_json;

// Every scene and template file, parsed, with its path relative to the assets root.
std::vector<std::pair<std::string, Json>> scene_and_template_files() {
    std::vector<std::pair<std::string, Json>> files;
    for (const char* folder : {"scenes", "prefabbundle"}) {
        // A folder that does not exist is skipped, because recursive_directory_iterator throws on
        // a missing path. If neither folder exists the list comes back empty, which
        // FilesAreValidJson reports as a failure.
        if (!std::filesystem::exists(assets_root / folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets_root / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            // The last argument turns parse exceptions off, so malformed text becomes a discarded
            // value in the list instead of ending the scan. FilesAreValidJson then reports it
            // under its path. generic_string keeps forward slashes in that path on Windows too.
            files.emplace_back(std::filesystem::relative(entry.path(), assets_root).generic_string(),
                               Json::parse(text.str(), nullptr, false));
        }
    }
    return files;
}

// Walks depth first, handing a node to the callback before its children. A value that is not an
// object is ignored.
void visit_nodes(const Json& node, const std::function<void(const Json&)>& visit) {
    if (!node.is_object())
        return;
    visit(node);
    if (node.contains("children"))
        for (const Json& child : node["children"])
            visit_nodes(child, visit);
}

// A file with a "roots" array is walked once per root; a file without one is itself the root node.
// contains() is false on a discarded value, so a malformed file visits nothing and does not throw.
void visit_file_nodes(const Json& file, const std::function<void(const Json&)>& visit) {
    if (file.contains("roots")) {
        for (const Json& root : file["roots"])
            visit_nodes(root, visit);
        return;
    }
    visit_nodes(file, visit);
}

// Returns the first component of the given type, or null. The pointer refers into the node's own
// JSON, so it must not be kept after that document is gone.
const Json* component_of(const Json& node, std::string_view type) {
    if (!node.contains("components"))
        return nullptr;
    for (const Json& component : node["components"])
        if (component.value("type", "") == type)
            return &component;
    return nullptr;
}

// The loader is a singleton that is given a bare pointer to this fixture's source. TearDown clears
// it while m_source still exists; otherwise the loader would keep a dangling pointer between
// tests.
class SceneAssets : public ::testing::Test {
protected:
    void SetUp() override { AssetBundleLoader::instance().set_source(&m_source); }
    void TearDown() override { AssetBundleLoader::instance().set_source(nullptr); }
    core::FileAssetSource m_source{assets_root};
};

TEST_F(SceneAssets, FilesAreValidJson) {
    const auto files = scene_and_template_files();
    EXPECT_FALSE(files.empty());
    for (const auto& [path, json] : files)
        EXPECT_FALSE(json.is_discarded()) << path;
}

TEST_F(SceneAssets, EveryPictureAFileNamesExists) {
    for (const auto& [path, json] : scene_and_template_files()) {
        visit_file_nodes(json, [&, &path = path](const Json& node) {
            if (const Json* image = component_of(node, "Image")) {
                const std::string sprite = image->value("sprite", "");
                // An Image may leave its sprite absent or empty; a name that is given must exist
                // in the source.
                EXPECT_TRUE(sprite.empty() || m_source.exists(sprite)) << path << ": " << sprite;
            }
        });
    }
}

TEST_F(SceneAssets, EveryAssetManagerNameResolves) {
    const auto& loader = AssetBundleLoader::instance();
    for (const auto& [path, json] : scene_and_template_files()) {
        visit_file_nodes(json, [&, &path = path](const Json& node) {
            const Json* manager = component_of(node, "AssetManager");
            if (!manager)
                return;
            const std::string kind = manager->value("kind", "Sprite");
            std::vector<std::string> names = manager->value("names", std::vector<std::string>{});
            // The source decides which names are checked. With "ObjectName", also assumed when the
            // member is absent, the node's own name replaces the list; with "Parameter" and a
            // "name" member, that single name does. In the remaining cases the "names" list
            // stands.
            if (manager->value("source", "ObjectName") == "ObjectName")
                names = {node.value("name", "")};
            else if (manager->contains("name") && manager->value("source", "") == "Parameter")
                names = {manager->value("name", "")};
            for (const std::string& name : names) {
                // Starts true so that a kind other than the three below passes without a lookup.
                bool found = true;
                if (kind == "Sprite")
                    found = loader.GetAssetBundleSprite(name, false).has_value();
                else if (kind == "Template")
                    found = loader.GetAssetBundleTemplate(name) != nullptr;
                else if (kind == "Material")
                    found = loader.GetAssetBundleMaterial(name, false).has_value();
                EXPECT_TRUE(found) << path << ": " << kind << " " << name;
            }
        });
    }
}

TEST_F(SceneAssets, EveryTranslatedLabelTextIsAKey) {
    const auto table = AssetBundleLoader::instance().GetAssetBundleJSON("TranslationString");
    // An assertion that ends the test here, since the lambda below dereferences the table.
    ASSERT_TRUE(table);
    for (const auto& [path, json] : scene_and_template_files()) {
        visit_file_nodes(json, [&, &path = path](const Json& node) {
            const Json* label = component_of(node, "Label");
            if (!label || !component_of(node, "TranslationString"))
                return;
            const std::string text = label->value("text", "");
            EXPECT_TRUE(text.empty() || table->contains(text)) << path << ": \"" << text << '"';
        });
    }
}

// The table asks for "chip_" + the artwork name of any bet; walk the ratio range across every
// threshold.
TEST_F(SceneAssets, EveryChipArtworkOfAnyBetHasATemplate) {
    core::GameData data;
    data.Room_BuyIn = 10000;
    const core::CustomFunction functions(data);
    const auto& loader = AssetBundleLoader::instance();
    // With a buy-in of 10000 this covers bets from nothing to three times the buy-in, 1201 values.
    // Steps of 25 are exact in a double, so the last bet is exactly 30000.
    for (double bet = 0; bet <= 30000; bet += 25) {
        for (const std::string& name :
             {functions.ChipArtworkName(bet), functions.ChipAnimationArtworkName(bet)}) {
            // ASSERT stops at the first bad bet, so one missing template does not repeat its
            // message for each later bet that maps to the same name.
            ASSERT_TRUE(is_plain_asset_name(name)) << name;
            ASSERT_TRUE(loader.GetAssetBundleTemplate("chip_" + name)) << "bet " << bet << ": chip_" << name;
        }
    }
}

TEST_F(SceneAssets, EmoticonNamesArePlainNames) {
    for (std::string_view name : emoticon_names)
        EXPECT_TRUE(is_plain_asset_name(name)) << name;
}

} // namespace
} // namespace holdem::present
