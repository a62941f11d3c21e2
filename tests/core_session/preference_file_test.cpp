/*
 * Checks the preference store that keeps its entries in a JSON file: creating it, persisting
 * changes, setting damaged files aside and reporting a failed write. The tests open a store on a
 * path in their own folder, let it go out of scope, and open another to see what reached the disk.
 * Two of them also attach a GameData to the store, to check that the settings record follows the
 * same rules.
 */
#include "client/core/session/game_data.h"
#include "client/platform/prefs/json_file_preference_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace holdem::platform {
namespace {

namespace fs = std::filesystem;

class PreferenceFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::path(HOLDEM_BINARY_DIR) / "test-prefs" /
                   (std::string(test->name()) + "-" + std::to_string(std::random_device{}()));
        fs::remove_all(m_folder);
        // SetUp does not create "sub", so the store has to make missing parent folders before it
        // can write.
        m_file = m_folder / "sub" / "preferences.json";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void write_file(std::string_view text) {
        fs::create_directories(m_file.parent_path());
        std::ofstream(m_file, std::ios::binary) << text;
    }

    fs::path m_folder;
    fs::path m_file;
};

// No save call is made here, so the changes must reach the file through set and remove or when the
// store goes out of scope.
TEST_F(PreferenceFile, MissingFileStartsEmptyAndChangesPersist) {
    {
        JsonFilePreferenceStore store(m_file);
        EXPECT_FALSE(store.has("ID"));
        store.set("ID", "me@example.org");
        store.set("ClientSaveData", R"({"isMute":true})");
        store.set("gone", "x");
        store.remove("gone");
    }
    EXPECT_TRUE(fs::exists(m_file));
    // Appending with += adds to the file name itself, without a path separator. No temporary file
    // may remain beside the finished one.
    EXPECT_FALSE(fs::exists(fs::path(m_file) += ".tmp"));
    // Other users must have no read permission, since the file can hold an account ID.
    EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::others_read, fs::perms::none);

    JsonFilePreferenceStore reopened(m_file);
    EXPECT_EQ(reopened.get("ID"), "me@example.org");
    EXPECT_EQ(reopened.get("ClientSaveData"), R"({"isMute":true})");
    EXPECT_FALSE(reopened.has("gone"));
}

TEST_F(PreferenceFile, CorruptFileIsKeptAsideAndDefaultsLoad) {
    // Three kinds of damage: JSON cut off in the middle, valid JSON that is not an object, and an
    // object whose value is not a string.
    for (std::string_view corrupt : {"{\"ID\": \"half", "[1,2]", R"({"ID": 5})"}) {
        SCOPED_TRACE(std::string(corrupt));
        write_file(corrupt);
        JsonFilePreferenceStore store(m_file);
        EXPECT_FALSE(store.has("ID"));

        fs::path aside = m_file;
        aside += ".corrupt";
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream in(aside);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, corrupt);
        // Clearing the name lets the next round use ".corrupt" again; otherwise its copy would get
        // a numbered name and the check above would read the wrong file.
        fs::remove(aside);

        // The settings record then starts from its first-run defaults.
        core::GameData data;
        data.attach_settings(store, core::language_english);
        EXPECT_EQ(data.m_ClientSaveData(), core::ClientSaveData::first_run(core::language_english));
    }
}

// Opening a store is enough to move a damaged file aside. The second copy takes the suffix
// ".corrupt.1", so the first stays available.
TEST_F(PreferenceFile, SecondCorruptionDoesNotOverwriteTheFirst) {
    write_file("first");
    { JsonFilePreferenceStore store(m_file); }
    write_file("second");
    { JsonFilePreferenceStore store(m_file); }
    EXPECT_TRUE(fs::exists(fs::path(m_file) += ".corrupt"));
    EXPECT_TRUE(fs::exists(fs::path(m_file) += ".corrupt.1"));
}

TEST_F(PreferenceFile, SettingsRoundTripThroughTheFile) {
    core::ClientSaveData saved;
    {
        JsonFilePreferenceStore store(m_file);
        core::GameData data;
        data.attach_settings(store, core::language_korean);
        data.m_ClientSaveData().isHorizontalMode = true;
        data.m_ClientSaveData().SFX_Volume = 0.5f;
        ASSERT_TRUE(data.Game_Info_Save());
        // Copied here because the record disappears with its GameData at the end of this scope.
        saved = data.m_ClientSaveData();
    }
    JsonFilePreferenceStore store(m_file);
    core::GameData data;
    // The language differs from the first attach, so equality shows that the file was read and not
    // rebuilt from defaults.
    data.attach_settings(store, core::language_english);
    EXPECT_EQ(data.m_ClientSaveData(), saved);
}

// No folder can be created below a regular file, so saving must return false. The value stays
// readable in memory, and a failed write does not undo set.
TEST_F(PreferenceFile, UnwritableFolderReportsFailure) {
    write_file("{}");
    fs::path blocked = m_file / "preferences.json"; // parent is a regular file
    JsonFilePreferenceStore store(blocked);
    store.set("ID", "x");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.get("ID"), "x");
}

} // namespace
} // namespace holdem::platform
