#include "common/player_name.h"

#include <gtest/gtest.h>

namespace holdem {
namespace {

struct NameCase {
    std::string_view text;
    bool valid;
};

TEST(PlayerName, LettersAndDigitsOfAnyScriptFromOneToTwelveCodePoints) {
    const NameCase cases[] = {
        {"Demo1", true},
        {"홍길동7", true}, // Hangul letters and a digit
        {"Ünïcode", true},
        {"名前", true},
        {"٣٤", true},                       // Arabic-Indic digits (Nd)
        {"abcdefghijkl", true},             // twelve
        {"가나다라마바사아자차카타", true}, // twelve code points, 36 bytes
        {"abcdefghijklm", false},           // thirteen
        {"", false},
        {"two words", false},
        {"UserName_12", false}, // the server's placeholder never passes
        {"tab\there", false},
        {"dash-ed", false},
        {"Ⅻ", false},                         // a letter-like number (Nl)
        {"\xff\xfe", false},                  // not UTF-8
        {std::string_view("a\0b", 3), false}, // NUL inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalized_player_name(c.text).has_value(), c.valid) << c.text;
}

TEST(PlayerName, JudgedAndStoredInNfc) {
    // "e" followed by a combining acute accent (a mark, not a letter) composes to one letter.
    const auto name = normalized_player_name("Jose\xcc\x81");
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "Jos\xc3\xa9");
    EXPECT_FALSE(normalized_player_name("x\xcc\xb8\xcc\x81")); // marks that compose with nothing
    // Twelve letters once composed, though thirteen code points as typed.
    EXPECT_TRUE(normalized_player_name("abcdefghijke\xcc\x81"));
}

TEST(PlayerName, KeyIgnoresCase) {
    EXPECT_EQ(player_name_key("DemoOne"), player_name_key("demoone"));
    EXPECT_EQ(player_name_key("ÄBC"), player_name_key("äbc"));
    EXPECT_NE(player_name_key("DemoOne"), player_name_key("DemoTwo"));
}

TEST(PlayerName, InputFilter) {
    EXPECT_TRUE(has_only_letters_and_digits(""));
    EXPECT_TRUE(has_only_letters_and_digits("한글7"));
    EXPECT_FALSE(has_only_letters_and_digits("a b"));
    EXPECT_FALSE(has_only_letters_and_digits("a!"));
}

} // namespace
} // namespace holdem
