// Looking texts up in the translation table, translated labels and the language picker.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/localisation/language_image.h"
#include "client/present/localisation/translation_instance.h"
#include "client/present/localisation/translation_string.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace holdem::present {
namespace {

using core::language_chinese;
using core::language_english;
using core::language_korean;

// Builds a small table that mixes good entries with the awkward ones a real file might contain: an
// empty text, a missing column, values that are not text and an entry that is not an object. None
// of them may stop the entries around them from loading.
TranslationInstance sample_table() {
    TranslationInstance table;
    table.Init(nlohmann::ordered_json::parse(R"({
        "Exit reservation": {"Korean": "나가기 예약", "Chinese": "预约离开", "Japanese": "x"},
        "Game Log": {"Korean": "", "Chinese": "牌局记录"},
        "Korean only": {"Korean": "한국어만"},
        "Not text": {"Korean": 5, "Chinese": true},
        "Broken": "not an object"
    })"));
    return table;
}

TEST(TranslationLookup, FollowsTheLanguageAndFallsBackToTheKey) {
    const TranslationInstance table = sample_table();
    struct Case {
        const char* key;
        std::int32_t language;
        const char* shown;
    };
    // The key doubles as the English text and as the fallback, so a lookup never comes back empty
    // for these cases. Korean reads its own column, and "Game Log" in Korean, whose text is empty,
    // shows the key.
    const Case cases[] = {
        {"Exit reservation", language_english, "Exit reservation"}, // English never translates
        {"Exit reservation", language_korean, "나가기 예약"},
        {"Exit reservation", language_chinese, "预约离开"},
        {"Exit reservation", 0, "预约离开"}, // any other number reads the Chinese column
        {"Exit reservation", 42, "预约离开"},
        {"Game Log", language_korean, "Game Log"}, // empty translation
        {"Game Log", language_chinese, "牌局记录"},
        {"Korean only", language_chinese, "Korean only"}, // missing column
        {"Korean only", language_korean, "한국어만"},
        {"Not text", language_korean, "Not text"}, // non-string values read as empty
        {"Broken", language_korean, "Broken"},     // skipped entry
        {"Unknown key", language_korean, "Unknown key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Item(c.key, c.language), c.shown) << c.key << " in " << c.language;
}

TEST(TranslationLookup, KeepsEveryLanguageColumnAndLaterEntriesReplaceEarlierOnes) {
    TranslationInstance table = sample_table();
    // The Japanese column is kept in the data, although none of the language numbers tried above
    // reads it.
    EXPECT_EQ(table.m_LanguageData().at("Exit reservation").at("Japanese"), "x");
    // A second Init merges into the table: the entry it names is replaced, while "Game Log", which
    // it does not mention, must survive.
    table.Init(nlohmann::ordered_json::parse(R"({"Exit reservation": {"Korean": "새 예약"}})"));
    EXPECT_EQ(table.Item("Exit reservation", language_korean), "새 예약");
    EXPECT_EQ(table.Item("Game Log", language_chinese), "牌局记录");
}

TEST(TranslationLookup, ANonObjectAssetLeavesTheTableAsItWas) {
    TranslationInstance table = sample_table();
    // An array has no keys to read, so Init has to ignore it without clearing what was loaded
    // before.
    table.Init(nlohmann::ordered_json::array({1, 2}));
    EXPECT_EQ(table.Item("Exit reservation", language_korean), "나가기 예약");
}

// Labels and the picker run against the process-wide table and settings.
class LocalisedScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Components look texts up in the shared instance, so the sample is assigned to it instead
        // of being passed to them.
        TranslationInstance::instance() = sample_table();
        auto& game_data = core::GameData::instance();
        // Connects the settings to a store in memory, where the picker test can read back what was
        // saved.
        game_data.attach_settings(m_store, language_english);
        game_data.clientSaveData = core::ClientSaveData::first_run(language_english);
        // Uses the real assets folder because the picker's flag pictures are resolved through the
        // loader.
        AssetBundleLoader::instance().set_source(&m_assets);
    }
    void TearDown() override {
        // Drops the sample table, so tests that run later in the same process do not see its
        // texts.
        TranslationInstance::destroy_instance();
        core::GameData::instance().clientSaveData.reset();
        AssetBundleLoader::instance().set_source(nullptr);
    }
    static void set_language(std::int32_t language) {
        core::GameData::instance().clientSaveData->GameSystemLanguage = language;
    }
    // Sets the text before returning, because a TranslationString takes its key from the label's
    // text at the moment it is added.
    core::Label& label_with(std::string text) {
        auto& label = m_root.add_child("Label").add<core::Label>();
        label.set_text(std::move(text));
        return label;
    }
    void frame() { m_loop.tick(1.0 / 60); }

    core::FrameLoop m_loop;
    core::MemoryPreferenceStore m_store;
    core::FileAssetSource m_assets{std::filesystem::path(HOLDEM_SOURCE_DIR) / "assets"};
    // Declared last and therefore destroyed first, so the components in the tree go away while the
    // loop, the store and the assets still exist.
    core::Node m_root{"Canvas"};
};

TEST_F(LocalisedScreen, LabelFollowsTheLanguageWithinAFrame) {
    set_language(language_korean);
    core::Label& label = label_with("Exit reservation");
    auto& translated = label.node().add<TranslationString>();
    // Adding the component translates at once, without a frame. Later language changes are only
    // noticed during a tick.
    EXPECT_EQ(label.text(), "나가기 예약");
    // The original key is kept beside the shown text. Each change of language translates from this
    // key, as the label by then holds Korean or Chinese text that is no key of the table.
    EXPECT_EQ(translated.Origin_text, "Exit reservation");
    set_language(language_chinese);
    frame();
    EXPECT_EQ(label.text(), "预约离开");
    set_language(language_english);
    frame();
    EXPECT_EQ(label.text(), "Exit reservation");
}

TEST_F(LocalisedScreen, LabelEmptyWhenTheLanguageChangesStaysEmpty) {
    core::Label& label = label_with("Exit reservation");
    auto& translated = label.node().add<TranslationString>();
    label.set_text("");
    set_language(language_korean);
    frame();
    EXPECT_EQ(label.text(), "");
    // The language counts as applied although the empty label was left alone, so the component
    // does not try again on later frames.
    EXPECT_EQ(translated.PrevLanguage, language_korean);
    label.set_text("Exit reservation");
    frame();
    EXPECT_EQ(label.text(), "Exit reservation") << "the language was already applied";
    // Only another change of language makes the component look at the label again, and now there
    // is text to replace.
    set_language(language_chinese);
    frame();
    EXPECT_EQ(label.text(), "预约离开");
}

TEST_F(LocalisedScreen, ComponentAddedBeforeItsLabelBindsOnTheFirstFrame) {
    set_language(language_korean);
    core::Node& node = m_root.add_child("Caption");
    // There is no label yet to take a key from, so the component must cope with that and pick up
    // the text on the first frame.
    auto& translated = node.add<TranslationString>();
    auto& label = node.add<core::Label>();
    label.set_text("Game Log");
    frame();
    EXPECT_EQ(translated.Origin_text, "Game Log");
    EXPECT_EQ(label.text(), "Game Log") << "its Korean text is empty in the sample";
    set_language(language_chinese);
    frame();
    EXPECT_EQ(label.text(), "牌局记录");
}

TEST_F(LocalisedScreen, PickerStartsOnTheCurrentLanguageAndShowsItsFlag) {
    set_language(language_korean);
    core::Node& picker_node = m_root.add_child("Language");
    auto& dropdown = picker_node.add<core::Dropdown>();
    dropdown.set_options({"English", "Chinese", "Korean"});
    auto& flag = picker_node.add_child("Country").add<core::Image>();
    // The picker is added last because it reads the dropdown and looks for the "Country" child as
    // it is added. The expectations below run without a frame in between.
    picker_node.add<languageImage>();
    // The options are ordered English, Chinese, Korean, so Korean is index 2. This order is the
    // picker's own and must match the option list.
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(flag.sprite(), "spritebundle/Flag/Korean.png");
}

TEST_F(LocalisedScreen, PickerLeavesAnUnknownLanguageAlone) {
    // 17 is none of the three known languages, so the picker has no option to select.
    set_language(17);
    core::Node& picker_node = m_root.add_child("Language");
    auto& dropdown = picker_node.add<core::Dropdown>();
    dropdown.set_options({"English", "Chinese", "Korean"});
    // Option 1 differs from the default, so finding it unchanged later shows that the picker did
    // not touch the selection.
    dropdown.set_value(1, core::Notify::No);
    picker_node.add<languageImage>();
    // Neither side may be adjusted to the other: the dropdown keeps its option, and the saved
    // language stays at 17 instead of turning into Chinese.
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(core::GameData::instance().clientSaveData->GameSystemLanguage, 17);
}

TEST_F(LocalisedScreen, PickingALanguageSavesItAndRelabelsTheScreen) {
    core::Label& label = label_with("Exit reservation");
    label.node().add<TranslationString>();
    core::Node& picker_node = m_root.add_child("Language");
    auto& dropdown = picker_node.add<core::Dropdown>();
    dropdown.set_options({"English", "Chinese", "Korean"});
    auto& flag = picker_node.add_child("Country").add<core::Image>();
    picker_node.add<languageImage>();

    struct Case {
        int option;
        std::int32_t language;
        const char* flag;
        const char* label;
    };
    // SetUp starts in English, which is option 0, so the cases begin with 1 and end with 0. Every
    // step is then a real change of the dropdown.
    for (const Case& c : {Case{1, language_chinese, "spritebundle/Flag/Chinese.png", "预约离开"},
                          Case{2, language_korean, "spritebundle/Flag/Korean.png", "나가기 예약"},
                          Case{0, language_english, "spritebundle/Flag/English.png", "Exit reservation"}}) {
        // Setting the value notifies the picker, which updates the flag and writes the settings
        // right away. The label changes only after the frame below.
        dropdown.set_value(c.option);
        EXPECT_EQ(flag.sprite(), c.flag);
        const auto saved = m_store.get("ClientSaveData");
        ASSERT_TRUE(saved);
        // Parses the stored text back into save data, so the check covers what a later start would
        // read and not just the value in memory.
        auto stored = core::ClientSaveData::from_json(nlohmann::ordered_json::parse(*saved));
        EXPECT_EQ(stored.GameSystemLanguage, c.language);
        frame();
        EXPECT_EQ(label.text(), c.label);
    }
}

TEST_F(LocalisedScreen, AnOptionBeyondTheThreeKeepsTheLanguage) {
    set_language(language_korean);
    core::Node& picker_node = m_root.add_child("Language");
    picker_node.add<core::Dropdown>().set_options({"English", "Chinese", "Korean"});
    auto& picker = picker_node.add<languageImage>();
    // Calls the handler directly, as the dropdown has only the options 0 to 2. An index without a
    // language must leave the setting as it was.
    picker.OnValueChanged(3);
    EXPECT_EQ(core::GameData::instance().clientSaveData->GameSystemLanguage, language_korean);
}

} // namespace
} // namespace holdem::present
