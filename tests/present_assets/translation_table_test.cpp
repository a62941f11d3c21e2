// The committed "TranslationString" asset: well formed, complete for the texts the code translates.
#include "client/core/session/read_only_value.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace holdem::present {
namespace {

using Json = nlohmann::ordered_json;

std::string table_text() {
    std::ifstream in(std::filesystem::path(HOLDEM_SOURCE_DIR) /
                     "assets/TranslationString/TranslationString.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses while recording any name repeated inside one object (the parsed value keeps only one).
Json parse_refusing_repeats(const std::string& text, std::vector<std::string>& repeated) {
    std::vector<std::set<std::string>> names;
    return Json::parse(text, [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start)
            names.emplace_back();
        else if (event == Json::parse_event_t::object_end)
            names.pop_back();
        else if (event == Json::parse_event_t::key && !names.back().insert(parsed.get<std::string>()).second)
            repeated.push_back(parsed.get<std::string>());
        return true;
    });
}

class TranslationTable : public ::testing::Test {
protected:
    void SetUp() override { table = parse_refusing_repeats(table_text(), repeated); }
    Json table;
    std::vector<std::string> repeated;
};

TEST_F(TranslationTable, NamesAreUniqueAndEveryEntryHasBothTexts) {
    EXPECT_TRUE(repeated.empty()) << "repeated name: " << repeated.front();
    ASSERT_TRUE(table.is_object());
    for (const auto& [key, columns] : table.items()) {
        ASSERT_TRUE(columns.is_object()) << key;
        for (const char* language : {"Korean", "Chinese"}) {
            ASSERT_TRUE(columns.contains(language) && columns[language].is_string())
                << key << " " << language;
            EXPECT_FALSE(columns[language].get<std::string>().empty()) << key << " " << language;
        }
    }
}

TEST_F(TranslationTable, HoldsEveryTextTheCodeTranslates) {
    const std::vector<std::string> keys = {
        "Exit reservation",
        "The connection attempt is too fast. Please try again in a few minutes.",
        "The connection was terminated because a duplicate login was detected.",
        "The network connection is unstable. Please try to connect again.",
        "Server maintenance in progress.",
        "Your ID and password are not recognized. Please try again.",
        "The account was locked because \nthe password was incorrectly entered more than 5 times.",
        "The DodazaRiveri tool is missing or damaged \nand starts downloading.",
        "Name already exists.",
        "Version mismatch with server. Do you want to download a new version?",
        "Download failed. Do you want to try again?",
        "Installation failed. Do you want to try again?",
        "Download in progress. Are you sure you want to exit?",
        "Are you sure you want to exit?",
        "Game Log",
    };
    for (const std::string& key : keys)
        EXPECT_TRUE(table.contains(key)) << key;
}

TEST_F(TranslationTable, EveryLoadingTipIsAKeyInItsFormattedForm) {
    for (std::string_view tip : core::Read_Only_Value::LOADING_TIP)
        EXPECT_TRUE(table.contains("[Tip] : " + std::string(tip))) << tip;
}

TEST_F(TranslationTable, LineBreaksAreRealAndTranslatedOnesKeepThem) {
    int with_break = 0;
    for (const auto& [key, columns] : table.items()) {
        EXPECT_EQ(key.find("\\n"), std::string::npos) << "escaped line break in " << key;
        if (key.find('\n') == std::string::npos)
            continue;
        ++with_break;
        EXPECT_NE(columns["Korean"].get<std::string>().find('\n'), std::string::npos) << key;
        EXPECT_NE(columns["Chinese"].get<std::string>().find('\n'), std::string::npos) << key;
    }
    EXPECT_GE(with_break, 2);
}

TEST_F(TranslationTable, IdentityVerificationMessageIsNotTranslated) {
    EXPECT_FALSE(
        table.contains("본인인증 기간이 만료되었습니다. 홈페이지에서 다시 본인인증을 해주시기바랍니다."));
}

TEST(TranslationTableCheck, CatchesARepeatedName) {
    std::vector<std::string> repeated;
    parse_refusing_repeats(R"({"A": {"Korean": "1", "Korean": "2"}, "A": {}})", repeated);
    EXPECT_EQ(repeated, (std::vector<std::string>{"Korean", "A"}));
}

} // namespace
} // namespace holdem::present
