// Folder prefixes, the card design choice, the name rules and the AssetManager component.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_file.h"
#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/assets/asset_manager.h"
#include "client/present/assets/asset_name.h"
#include "client/present/assets/material.h"
#include "client/present/present_components.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace holdem::present {
namespace {

// Assets held in memory; records every path asked about.
class MemoryAssets : public core::AssetSource {
public:
    // The placeholder text is enough for pictures, whose content these tests do not look at, while
    // JSON assets need real text. Adding a path a second time replaces its content.
    void add(std::string path, std::string text = "x") { m_files[std::move(path)] = std::move(text); }
    std::optional<std::string> read_text(std::string_view path) const override {
        // The path is noted before the lookup, so failed requests are recorded as well and a test
        // can prove that nothing was asked at all.
        m_asked.insert(std::string(path));
        auto found = m_files.find(std::string(path));
        if (found == m_files.end())
            return std::nullopt;
        return found->second;
    }
    bool exists(std::string_view path) const override {
        m_asked.insert(std::string(path));
        return m_files.contains(std::string(path));
    }
    const std::set<std::string>& asked() const { return m_asked; }

private:
    std::map<std::string, std::string> m_files;
    // Mutable because the AssetSource functions are const and still have to record what was asked.
    mutable std::set<std::string> m_asked;
};

// Always picks the same index of a range.
class FixedRandom : public core::UniformRandom {
public:
    std::uint32_t value = 0;
    std::uint32_t next_uint32() override { return value; }
};

// Connects the loader singleton to assets in memory and to a predictable random source, and
// collects error messages for the tests to inspect. The loader and the log sink both refer to
// members of this fixture, so TearDown must detach them before the fixture goes away.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        loader().set_source(&assets);
        loader().set_random(&random);
        core::GameData::instance().clientSaveData = core::ClientSaveData{};
        // LoadingContinu is static and outlives each test, so a picture remembered by an earlier
        // test has to be cleared here.
        AssetManager::LoadingContinu.clear();
        // The sink captures this and keeps only errors; messages of other levels are dropped, so
        // errors.size() counts errors alone.
        set_log_sink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error)
                errors.emplace_back(message);
        });
    }
    void TearDown() override {
        loader().set_source(nullptr);
        loader().set_random(nullptr);
        core::GameData::instance().clientSaveData.reset();
        // Replaces the capturing sink with an empty one, as a message logged after the test would
        // otherwise write into a destroyed vector.
        set_log_sink([](LogLevel, std::string_view) {});
    }
    static AssetBundleLoader& loader() { return AssetBundleLoader::instance(); }
    static void use_card_design(int design) {
        core::GameData::instance().clientSaveData->Card_UI_Type = design;
    }
    // Runs one frame of a sixtieth of a second. Tests never hand their nodes to the loop, yet a
    // tick reaches the components on them.
    void frame() { loop.tick(1.0 / 60); }

    core::FrameLoop loop;
    MemoryAssets assets;
    FixedRandom random;
    std::vector<std::string> errors;
};

// Each lookup takes a short name and returns the complete path, so the expected values show the
// folder and extension added for each kind. JSON assets sit in a folder named after themselves, as
// "TranslationString/TranslationString.json" does.
TEST_F(Loader, EachKindReadsFromItsFolder) {
    assets.add("spritebundle/UI/Panel.png");
    assets.add("spritebundle/Card_Option/Original/S14.png");
    assets.add("spritebundle/Card_Option/Original/BIG/S14.png");
    assets.add("Materialbundle/CardBack.png");
    assets.add("TranslationString/TranslationString.json", R"({"A": {"Korean": "가"}})");
    assets.add("prefabbundle/Lobby_2D/RoomSlot.json", R"({"name": "RoomSlot"})");

    EXPECT_EQ(loader().GetAssetBundleSprite("UI/Panel", false), "spritebundle/UI/Panel.png");
    EXPECT_EQ(loader().GetAssetBundleSprite("S14", true), "spritebundle/Card_Option/Original/S14.png");
    EXPECT_EQ(loader().GetAssetBundleBigSprite("S14", true), "spritebundle/Card_Option/Original/BIG/S14.png");
    // A material is compared as a whole: the name asked for, the texture path found and the shader
    // name.
    EXPECT_EQ(loader().GetAssetBundleMaterial("CardBack", false),
              (Material{"CardBack", "Materialbundle/CardBack.png", "Unlit/Texture"}));
    auto json = loader().GetAssetBundleJSON("TranslationString");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["A"]["Korean"], "가");
    auto slot = loader().GetAssetBundleTemplate("Lobby_2D/RoomSlot");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->name(), "RoomSlot");
}

TEST_F(Loader, MissingAssetsYieldNothing) {
    EXPECT_FALSE(loader().GetAssetBundleSprite("UI/Nothing", false));
    EXPECT_FALSE(loader().GetAssetBundleBigSprite("S2", true));
    EXPECT_FALSE(loader().GetAssetBundleMaterial("S2", false));
    EXPECT_FALSE(loader().GetAssetBundleJSON("Nothing"));
    EXPECT_FALSE(loader().GetAssetBundleTemplate("chip_1"));
    // Without a source the loader has to answer with nothing instead of dereferencing null, since
    // that is also the state TearDown leaves behind.
    loader().set_source(nullptr);
    EXPECT_FALSE(loader().GetAssetBundleSprite("UI/Panel", false));
}

TEST_F(Loader, MalformedJsonYieldsNothingWithALogLine) {
    assets.add("TranslationString/Broken.json", "{not json");
    EXPECT_FALSE(loader().GetAssetBundleJSON("Broken"));
    // Exactly one error is expected for the broken file, so a bad asset is reported without
    // flooding the log.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Loader, PathsAreCaseSensitive) {
    // Both files are stored with the wrong case of their first letter, so neither lookup may find
    // them. Some file systems ignore case, and a misspelled folder would go unnoticed there.
    assets.add("materialbundle/CardBack.png");
    assets.add("Spritebundle/UI/Panel.png");
    EXPECT_FALSE(loader().GetAssetBundleMaterial("CardBack", false));
    EXPECT_FALSE(loader().GetAssetBundleSprite("UI/Panel", false));
    // Shows that the loader did ask for the capital M spelling, so the miss comes from the case
    // and not from some other path.
    EXPECT_TRUE(assets.asked().contains("Materialbundle/CardBack.png"));
}

TEST_F(Loader, CardDesignChoosesTheCardFolder) {
    // Every candidate file exists at once, so the answer depends only on the chosen design and not
    // on which file happens to be there.
    for (const char* path :
         {"spritebundle/Card_Option/Original/H10.png", "spritebundle/Card_Option/Color/H10.png",
          "spritebundle/Card_Option/Original/BIG/H10.png", "spritebundle/Card_Option/Color/BIG/H10.png",
          "H10.png", "BIG/H10.png"})
        assets.add(path);
    struct Case {
        int design;
        const char* sprite;
        const char* big;
    };
    // Design 0 reads Original and design 1 reads Color. Any other number, such as 2 or -1, adds no
    // folder, which leaves "H10.png" for the normal size and "BIG/H10.png" for the big one.
    for (const Case& c :
         {Case{0, "spritebundle/Card_Option/Original/H10.png",
               "spritebundle/Card_Option/Original/BIG/H10.png"},
          Case{1, "spritebundle/Card_Option/Color/H10.png", "spritebundle/Card_Option/Color/BIG/H10.png"},
          Case{2, "H10.png", "BIG/H10.png"}, Case{-1, "H10.png", "BIG/H10.png"}}) {
        use_card_design(c.design);
        EXPECT_EQ(loader().GetAssetBundleSprite("H10", true), c.sprite) << c.design;
        EXPECT_EQ(loader().GetAssetBundleBigSprite("H10", true), c.big) << c.design;
        // With the card flag off, the design folders do not apply and the name is looked for in
        // the sprite folder, where no H10 was added.
        EXPECT_EQ(loader().GetAssetBundleBigSprite("H10", false), std::nullopt)
            << "not a card: sprite folder";
    }
}

TEST_F(Loader, CardMaterialTakesTheDesignTextureWhenThereIsOne) {
    assets.add("Materialbundle/S2.png");
    assets.add("Materialbundle/CardWhite.png");
    // Only S2 has a Color picture. With design 1 it therefore takes that texture when the flag is
    // set and keeps its own when it is not, while CardWhite falls back to its own texture even
    // with the flag set.
    assets.add("spritebundle/Card_Option/Color/S2.png");
    use_card_design(1);
    EXPECT_EQ(loader().GetAssetBundleMaterial("S2", true)->texture, "spritebundle/Card_Option/Color/S2.png");
    EXPECT_EQ(loader().GetAssetBundleMaterial("S2", false)->texture, "Materialbundle/S2.png");
    EXPECT_EQ(loader().GetAssetBundleMaterial("CardWhite", true)->texture, "Materialbundle/CardWhite.png");
}

TEST(AssetNames, NetworkNamesMustBePlain) {
    struct Case {
        const char* name;
        bool plain;
    };
    // The length is given because a plain C string would stop at the NUL: 5 letters, the NUL and 4
    // characters of ".png" make 10.
    const std::string with_nul("Smile\0.png", 10);
    // A plain name is a single path segment, so separators, a colon and control characters are
    // refused. Of the names made of dots only "." and ".." are refused, because they have a
    // meaning in paths, while "..." is an ordinary name.
    const Case cases[] = {
        {"Smile", true},
        {"Royal Straight Flush", true},
        {"150+", true},
        {"S14", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../TranslationString", false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc/passwd", false},
        {"C:x", false},
        {"tab\there", false},
        {"...", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_plain_asset_name(c.name), c.plain) << '"' << c.name << '"';
    EXPECT_FALSE(is_plain_asset_name(with_nul));
    // The prefix comes from our own code and may contain a slash; only the name after it must be
    // plain. A refused name gives nothing instead of a partly joined path.
    EXPECT_EQ(asset_name_under("emoticon/", "Smile"), "emoticon/Smile");
    EXPECT_EQ(asset_name_under("emoticon/", "../../fonts/x"), std::nullopt);
    EXPECT_EQ(asset_name_under("GameResult/", with_nul), std::nullopt);
}

TEST(AssetNames, OurOwnPathsMayHaveFoldersButNeverStepOut) {
    // Unlike a plain name, a path may have several segments joined by "/", each of which must be
    // acceptable on its own.
    for (const char* path :
         {"GamePlaying/NOAH", "Lobby_2D/HoldemRoomSlot_Horizontal", "emoticon/Smile", "chip_150+"})
        EXPECT_TRUE(is_safe_asset_path(path)) << path;
    // Empty segments are refused, so a leading, trailing or doubled slash fails. "a/../b" is
    // refused too, although it would end up inside the folder, because each segment is judged
    // without resolving the path.
    for (const char* path : {"", "/abs", "a//b", "a/", "../x", "a/../b", "a/./b", "a\\b", "C:/x"})
        EXPECT_FALSE(is_safe_asset_path(path)) << path;
}

TEST_F(Loader, UnsafeNamesAskNothingOfTheAssets) {
    assets.add("spritebundle/emoticon/Smile.png");
    // The second name would resolve to the file added above if the path were followed, so refusing
    // it shows that the name itself is checked first.
    for (const char* name : {"../TranslationString/TranslationString", "emoticon/../emoticon/Smile",
                             "/emoticon/Smile", "emoticon\\Smile"}) {
        EXPECT_FALSE(loader().GetAssetBundleSprite(name, false)) << name;
        EXPECT_FALSE(loader().GetAssetBundleJSON(name)) << name;
        EXPECT_FALSE(loader().GetAssetBundleTemplate(name)) << name;
    }
    // The 14 characters of "emoticon/Smile" and the NUL after them make the length of 15.
    EXPECT_FALSE(loader().GetAssetBundleSprite(std::string("emoticon/Smile\0", 15), false));
    // The names have to be refused before any read or existence check, so not one path may have
    // reached the source.
    EXPECT_TRUE(assets.asked().empty());
}

TEST_F(Loader, SpriteByObjectNameUsesTheNodeName) {
    assets.add("spritebundle/Logo.png");
    core::Node object("Logo");
    auto& image = object.add<core::Image>();
    // Adding the component settles the name at once: ObjectName turns into Parameter with the
    // node's name filled in. The picture itself is only set by the next frame.
    auto& manager = object.add<AssetManager>(Bunble_Type::Sprite, Asset_Type::ObjectName);
    EXPECT_EQ(manager.AssetType, Asset_Type::Parameter);
    EXPECT_EQ(manager.AssetName, "Logo");
    EXPECT_EQ(image.sprite(), "") << "filled when first shown";
    frame();
    EXPECT_EQ(image.sprite(), "spritebundle/Logo.png");
}

TEST_F(Loader, ParameterWithThePlaceholderAlsoUsesTheNodeName) {
    core::Node object("Logo");
    // No asset name is passed here, so the default placeholder stands in the field and is replaced
    // by the node's name.
    auto& named = object.add<AssetManager>(Bunble_Type::Material, Asset_Type::Parameter);
    EXPECT_EQ(named.AssetName, "Logo");
    auto& kept = object.add<AssetManager>(Bunble_Type::Sprite, Asset_Type::Parameter, "UI/Panel");
    EXPECT_EQ(kept.AssetName, "UI/Panel");
    // A Template does not take the node's name this way, so its source stays ObjectName.
    auto& untouched = object.add<AssetManager>(Bunble_Type::Template, Asset_Type::ObjectName);
    EXPECT_EQ(untouched.AssetType, Asset_Type::ObjectName);
}

TEST_F(Loader, ShownOnlyOnceAndOnlyWhenActive) {
    assets.add("spritebundle/UI/Panel.png");
    assets.add("spritebundle/UI/Frame.png");
    core::Node parent("Panel");
    // The object itself is active, but its inactive parent hides it, and that is enough to put off
    // the filling until the parent is switched on.
    parent.set_active(false);
    core::Node& object = parent.add_child("Frame");
    auto& image = object.add<core::Image>();
    auto& manager = object.add<AssetManager>(Bunble_Type::Sprite, Asset_Type::Parameter, "UI/Panel");
    frame();
    EXPECT_FALSE(manager.shown());
    parent.set_active(true);
    frame();
    EXPECT_EQ(image.sprite(), "spritebundle/UI/Panel.png");
    // Changes the picture by hand after the component has filled it. If the component filled the
    // image on every frame, the next tick would bring Panel back.
    image.set_sprite("spritebundle/UI/Frame.png");
    frame();
    EXPECT_EQ(image.sprite(), "spritebundle/UI/Frame.png");
}

TEST_F(Loader, LoadingPictureRepeatsTheOnePickedBefore) {
    assets.add("spritebundle/Loading/Loading_H1.png");
    assets.add("spritebundle/Loading/Loading_H2.png");
    // With two names in the array, the value 1 selects the second one, Loading_H2.
    random.value = 1;
    core::Node first("Background");
    auto& picked = first.add<core::Image>();
    first.add<AssetManager>(Bunble_Type::Sprite, Asset_Type::Array, "",
                            std::vector<std::string>{"Loading/Loading_H1", "Loading/Loading_H2"});
    frame();
    EXPECT_EQ(picked.sprite(), "spritebundle/Loading/Loading_H2.png");
    // The remembered value is the asset name as listed, without folder or extension, so it can go
    // through the loader again.
    EXPECT_EQ(AssetManager::LoadingContinu, "Loading/Loading_H2");

    core::Node next("Background");
    auto& repeated = next.add<core::Image>();
    // The Loading kind is given no name: it takes the one stored by the component above, which is
    // why the first frame must run before this one.
    next.add<AssetManager>(Bunble_Type::Loading, Asset_Type::Parameter);
    frame();
    EXPECT_EQ(repeated.sprite(), "spritebundle/Loading/Loading_H2.png");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Loader, OnlyLoadingNamesAreRemembered) {
    assets.add("spritebundle/UI/Panel.png");
    core::Node object("Panel");
    object.add<core::Image>();
    object.add<AssetManager>(Bunble_Type::Sprite, Asset_Type::Parameter, "UI/Panel");
    frame();
    // SetUp cleared the remembered name, so an empty string here means that the ordinary sprite
    // did not store its own.
    EXPECT_EQ(AssetManager::LoadingContinu, "");
}

TEST_F(Loader, LoadingBeforeAnyPictureKeepsTheImageAndLogs) {
    core::Node object("Background");
    auto& image = object.add<core::Image>();
    image.set_sprite("spritebundle/UI/Background.png");
    // Nothing has been remembered yet, so the component has no picture to repeat. It must leave
    // the existing sprite in place and log one error instead of blanking the image.
    object.add<AssetManager>(Bunble_Type::Loading, Asset_Type::Parameter);
    frame();
    EXPECT_EQ(image.sprite(), "spritebundle/UI/Background.png");
    EXPECT_EQ(errors, std::vector<std::string>{"전에 사용한 로딩이미지가 없습니다."});
}

TEST_F(Loader, TemplateBecomesAChild) {
    assets.add("prefabbundle/chip_110.json", R"({"name": "chip_110", "children": [{"name": "Top"}]})");
    core::Node pile("ChipPile");
    pile.add<AssetManager>(Bunble_Type::Template, Asset_Type::Parameter, "chip_110");
    frame();
    ASSERT_EQ(pile.child_count(), 1u);
    // The whole template is attached below the pile with its own root node in between, so the path
    // to Top starts with "chip_110".
    EXPECT_NE(pile.find("chip_110/Top"), nullptr);
}

TEST_F(Loader, ACopyOfAFilledObjectIsNotFilledAgain) {
    assets.add("prefabbundle/chip_10.json", R"({"name": "chip_10"})");
    core::Node root("Table");
    core::Node& pile = root.add_child("ChipPile");
    pile.add<AssetManager>(Bunble_Type::Template, Asset_Type::Parameter, "chip_10");
    frame();
    ASSERT_EQ(pile.child_count(), 1u);
    // The copy already contains the chip_10 child. If its component started afresh, the next frame
    // would add a second one and the count would be 2.
    core::Node& copy = pile.instantiate_into(root);
    frame();
    EXPECT_EQ(copy.child_count(), 1u);
}

TEST_F(Loader, MaterialsFillTheirSlots) {
    assets.add("Materialbundle/CardWhite.png");
    assets.add("Materialbundle/CardBack.png");
    assets.add("Materialbundle/D7.png");
    core::Node card("Card");
    card.add<AssetManager>(Bunble_Type::Material, Asset_Type::Array, "",
                           std::vector<std::string>{"CardWhite", "CardBack", "D7"});
    frame();
    // The card was given no MaterialSlots, so the component has to create them when it fills in
    // the materials.
    auto* slots = card.get<MaterialSlots>();
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->slots().size(), 3u);
    // Slots keep the order of the name array, which puts D7, the third name, at index 2.
    EXPECT_EQ(slots->slots()[2], (Material{"D7", "Materialbundle/D7.png", "Unlit/Texture"}));

    core::Node single("CardBack");
    // A Material with ObjectName takes the node's name, as a Sprite does, and fills a single slot.
    single.add<AssetManager>(Bunble_Type::Material, Asset_Type::ObjectName);
    frame();
    EXPECT_EQ(single.get<MaterialSlots>()->slots().at(0).texture, "Materialbundle/CardBack.png");
}

TEST_F(Loader, SceneFilesCarryTheComponents) {
    // The scene reader has to know the component types before it can build an AssetManager from
    // JSON, so registration comes before parsing.
    register_present_components();
    assets.add("spritebundle/Loading/Loading_V1.png");
    auto parsed = core::parse_template(R"({"name": "Loading", "components": [
        {"type": "Image"},
        {"type": "AssetManager", "kind": "Sprite", "source": "Array", "names": ["Loading/Loading_V1"]}]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    auto* manager = parsed.root->get<AssetManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->AssetNameArray, std::vector<std::string>{"Loading/Loading_V1"});
    frame();
    EXPECT_EQ(parsed.root->get<core::Image>()->sprite(), "spritebundle/Loading/Loading_V1.png");
    const auto written = core::node_to_json(*parsed.root);
    // Components are written back in the order they were read, so Image is at index 0 and
    // AssetManager at index 1.
    EXPECT_EQ(written["components"][1]["type"], "AssetManager");
    EXPECT_EQ(written["components"][1]["kind"], "Sprite");

    // A malformed component is left out of the node (the file reader skips it with a warning).
    auto malformed =
        core::parse_template(R"({"name": "x", "components": [{"type": "AssetManager", "kind": "Sound"}]})");
    ASSERT_TRUE(malformed.ok());
    EXPECT_EQ(malformed.root->get<AssetManager>(), nullptr);
}

} // namespace
} // namespace holdem::present
