// Every asset name the client can ask for resolves to a committed file, and the bundled font
// draws every character of the translation table.
#include "client/core/assets.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_file.h"
#include "client/core/session/client_save_data.h"
#include "client/core/session/enums.h"
#include "client/core/session/game_data.h"
#include "client/core/session/read_only_value.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/assets/asset_catalogue.h"
#include "common/cards.h"
#include "common/emoticons.h"
#include "eval/showdown.h"
#include "font_coverage.h"
#include "tests/present_assets/assets_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace holdem::present {
namespace {

namespace catalogue = present::catalogue;

// AssetBundleLoader and GameData are process-wide singletons, so each test installs its own asset
// source and save data in SetUp and takes both out again in TearDown. Without that, a card design
// or source chosen by one test would leak into the next.
class BundledAssets : public ::testing::Test {
protected:
    void SetUp() override {
        AssetBundleLoader::instance().set_source(&m_source);
        core::GameData::instance().clientSaveData = core::ClientSaveData{};
    }
    void TearDown() override {
        // The loader was given the address of m_source, a member of this fixture, so it has to let
        // go of it before the fixture is destroyed.
        AssetBundleLoader::instance().set_source(nullptr);
        core::GameData::instance().clientSaveData.reset();
    }
    // Dereferences the save data without checking it, so it may only be called between SetUp,
    // which fills it, and TearDown, which empties it.
    static void use_card_design(int design) {
        core::GameData::instance().clientSaveData->Card_UI_Type = design;
    }
    AssetBundleLoader& loader() { return AssetBundleLoader::instance(); }
    // Asks the source directly, past the loader, so the path must be complete: folder, file name
    // and extension relative to the assets root.
    bool file(std::string_view relative) const { return m_source.exists(relative); }

    core::FileAssetSource m_source{assets_root};
};

std::vector<std::string> card_names() {
    std::vector<std::string> names;
    // Walks the deck by number instead of listing names, so the tests follow any change to Card.
    // Each result is dereferenced unchecked, so every number below Card::count has to give a card.
    for (int number = 0; number < Card::count; ++number)
        names.push_back(Card::from_number(number)->server_name());
    return names;
}

TEST_F(BundledAssets, EveryCardOfBothDesignsAtBothSizes) {
    for (int design : {0, 1}) {
        use_card_design(design);
        auto names = card_names();
        // The extras go through the same lookups as the cards, so each of them needs a picture in
        // both designs and in both sizes.
        names.insert(names.end(), catalogue::card_extras.begin(), catalogue::card_extras.end());
        for (const std::string& name : names) {
            EXPECT_TRUE(loader().GetAssetBundleSprite(name, true)) << "design " << design << " " << name;
            EXPECT_TRUE(loader().GetAssetBundleBigSprite(name, true))
                << "design " << design << " BIG " << name;
        }
    }
}

TEST_F(BundledAssets, CardMaterialsAndTheirDesignTextures) {
    auto names = card_names();
    names.insert(names.end(), {"CardWhite", "CardBack"});
    // Each name is looked up twice: first without the design, to see that a material exists, then
    // with design 1, to see its texture replaced. A failed ASSERT leaves the test before the
    // design is set back to 0, which does no harm because TearDown discards the save data.
    for (const std::string& name : names) {
        auto material = loader().GetAssetBundleMaterial(name, false);
        ASSERT_TRUE(material) << name;
        EXPECT_EQ(material->shader, "Unlit/Texture");
        use_card_design(1);
        auto recoloured = loader().GetAssetBundleMaterial(name, true);
        ASSERT_TRUE(recoloured) << name;
        // Compares the whole path because the loader falls back to the plain material texture when
        // the design has no picture. Checking only for a result would therefore miss an absent
        // Color file.
        EXPECT_EQ(recoloured->texture, "spritebundle/Card_Option/Color/" + name + ".png");
        use_card_design(0);
    }
}

TEST_F(BundledAssets, ChipTemplatesForEveryArtworkName) {
    std::vector<std::string_view> names(catalogue::chip_pile_names.begin(), catalogue::chip_pile_names.end());
    // Piles and flying chips have separate name lists, but both resolve to the same "chip_"
    // templates, so the lists are joined and a name found in both is simply checked twice.
    names.insert(names.end(), catalogue::chip_flight_names.begin(), catalogue::chip_flight_names.end());
    for (std::string_view name : names) {
        auto pile = loader().GetAssetBundleTemplate("chip_" + std::string(name));
        ASSERT_TRUE(pile) << name;
        // The root node inside the JSON must carry the same name as the file it was loaded from.
        EXPECT_EQ(pile->name(), "chip_" + std::string(name));
        auto* image = pile->get<core::Image>();
        ASSERT_NE(image, nullptr) << name;
        // The image in a template stores a complete path, not a loader name, so it is checked
        // against the source directly.
        EXPECT_TRUE(file(image->sprite())) << image->sprite();
    }
}

TEST_F(BundledAssets, PeopleAtTheTable) {
    // Paths are built from the enumerator names, so adding a character to the enum requires a
    // picture in both folders before this passes.
    for (const auto& [character, name] : core::enum_entries(core::Character_Name{})) {
        EXPECT_TRUE(loader().GetAssetBundleSprite("Character_2D/" + std::string(name), false)) << name;
        EXPECT_TRUE(loader().GetAssetBundleSprite("GamePlaying/" + std::string(name), false)) << name;
    }
    // Dealer pictures are numbered from 1, so the count is itself the last valid number.
    for (int number = 1; number <= catalogue::dealer_figure_count; ++number)
        EXPECT_TRUE(
            loader().GetAssetBundleSprite("GamePlaying/InGameDealer" + std::to_string(number), false));
}

TEST_F(BundledAssets, NamedPicturesOfEveryList) {
    // All names are gathered first and checked by one loop at the end. They carry no root folder
    // or extension because the loader adds those: "Level/Emblem_1" is read from
    // "spritebundle/Level/Emblem_1.png".
    std::vector<std::string> names;
    for (std::string_view hand : eval::hand_names)
        names.push_back("GameResult/" + std::string(hand));
    for (std::string_view emoticon : emoticon_names)
        names.push_back("emoticon/" + std::string(emoticon));
    for (int level = 1; level <= catalogue::level_emblem_count; ++level)
        names.push_back("Level/Emblem_" + std::to_string(level));
    for (std::string_view state : catalogue::tournament_states)
        names.push_back("Tournament/" + std::string(state));
    for (const auto* list : {&catalogue::language_flags})
        names.insert(names.end(), list->begin(), list->end());
    names.insert(names.end(), catalogue::loading_pictures_horizontal.begin(),
                 catalogue::loading_pictures_horizontal.end());
    names.insert(names.end(), catalogue::loading_pictures_vertical.begin(),
                 catalogue::loading_pictures_vertical.end());
    names.insert(names.end(), catalogue::news_tabs.begin(), catalogue::news_tabs.end());
    names.insert(names.end(), catalogue::ui_sprites.begin(), catalogue::ui_sprites.end());
    names.insert(names.end(), catalogue::table_sprites.begin(), catalogue::table_sprites.end());
    for (const std::string& name : names)
        EXPECT_TRUE(loader().GetAssetBundleSprite(name, false)) << name;
}

TEST_F(BundledAssets, LoadingPicturesAreRememberedByName) {
    // AssetManager remembers a loading picture so that the next screen can repeat it, but does not
    // remember other sprites. A listed picture without "Loading" in its name would break the
    // pattern this relies on.
    for (const auto* list : {&catalogue::loading_pictures_horizontal, &catalogue::loading_pictures_vertical})
        for (std::string_view name : *list)
            EXPECT_NE(name.find("Loading"), std::string_view::npos) << name;
}

TEST_F(BundledAssets, EverySoundOfEveryList) {
    // Joins the three parts without a separator, so the folder constants must end in their own
    // slash.
    const auto has = [&](std::string_view folder, std::string_view name) {
        return file(std::string(folder) + std::string(name) + std::string(catalogue::sound_extension));
    };
    for (const auto& [value, name] : core::enum_entries(core::MainPlaying_SFX_List{}))
        EXPECT_TRUE(has(catalogue::effect_folder, name)) << name;
    // An action can be spoken by either voice, so each action needs a clip in both voice folders.
    for (const auto& [value, name] : core::enum_entries(core::Action_SFX_List{})) {
        EXPECT_TRUE(has(catalogue::male_voice_folder, name)) << name;
        EXPECT_TRUE(has(catalogue::female_voice_folder, name)) << name;
    }
    for (const auto& [value, name] : core::enum_entries(core::Match_BGM_List{}))
        EXPECT_TRUE(has(catalogue::music_folder, name)) << name;
    EXPECT_TRUE(has(catalogue::effect_folder, "Timer")) << "the turn warning is stopped by this clip name";
    // These constants are already complete paths with an extension, so they skip the helper above.
    for (std::string_view path :
         {catalogue::login_start_sound, catalogue::button_push_sound, catalogue::lobby_music})
        EXPECT_TRUE(file(path)) << path;
}

TEST_F(BundledAssets, TranslationTableLoadsFromItsJsonFolder) {
    auto table = loader().GetAssetBundleJSON("TranslationString");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->is_object());
    EXPECT_FALSE(table->empty());
}

// Every character a translated or English text can put on screen has a glyph in the bundled font.
TEST_F(BundledAssets, FontDrawsEveryCharacterOfTheTranslationTable) {
    auto font = testing::FontCoverage::load(assets_root / catalogue::interface_font);
    ASSERT_TRUE(font) << "no character map in " << catalogue::interface_font;
    auto table = loader().GetAssetBundleJSON("TranslationString");
    ASSERT_TRUE(table);
    // A set lists each missing character once and in code point order, however often the table
    // uses it.
    std::set<char32_t> missing;
    // The ASSERT returns from this lambda only, so text that is not UTF-8 is reported and the
    // remaining texts are still checked.
    const auto check = [&](const std::string& text) {
        auto decoded = testing::decode_utf8(text);
        ASSERT_TRUE(decoded) << "not UTF-8: " << text;
        for (char32_t c : *decoded)
            if (c >= 0x20 && !font->has_glyph(c))
                missing.insert(c);
    };
    for (const auto& [key, columns] : table->items()) {
        // Keys are checked like translations because the key itself is shown in English and
        // whenever a translation is absent.
        check(key);
        // Every column must hold a string here, since get<std::string>() throws on any other JSON
        // type and would fail the test.
        for (const auto& [language, text] : columns.items())
            check(text.get<std::string>());
    }
    std::ostringstream listing;
    for (char32_t c : missing)
        listing << " U+" << std::hex << static_cast<std::uint32_t>(c);
    EXPECT_TRUE(missing.empty()) << "no glyph for" << listing.str();
    // The check itself can fail: these have no glyph in any text font.
    EXPECT_FALSE(font->has_glyph(0xE000)); // private use
    // One Hangul and one Chinese character must be found whatever the table contains, which shows
    // that the lookup can also answer yes.
    EXPECT_TRUE(font->has_glyph(U'한'));
    EXPECT_TRUE(font->has_glyph(U'确'));
}

TEST_F(BundledAssets, FontLicenceTravelsWithTheFont) {
    // The licence texts belong to no loader kind, so they are looked up as plain files beside the
    // font.
    EXPECT_TRUE(file("fonts/wqy-microhei.copyright"));
    EXPECT_TRUE(file("fonts/LICENSE-Apache-2.0.txt"));
}

} // namespace
} // namespace holdem::present
