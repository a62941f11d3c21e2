/*
 * Checks trimming at both ends, at the front only and at the back only, against three character
 * sets. Characters inside the text stay, and text made up wholly of stripped characters comes back
 * empty.
 */
#include "common/trim.h"

#include <gtest/gtest.h>

namespace holdem {
namespace {

// The sets differ exactly in the line ends and the form and vertical feeds; each row shows what
// one set keeps that another strips.
TEST(Trim, EachSetStripsOnlyItsCharacters) {
    struct Case {
        std::string_view text;
        std::string_view characters;
        std::string_view both;
        std::string_view front;
        std::string_view back;
    };
    // The same "\r\n ab \r\n" is untouched by spaces_and_tabs, because the line ends shield the
    // inner spaces, but becomes "ab" with line_whitespace.
    const Case cases[] = {
        {" \tab c\t ", spaces_and_tabs, "ab c", "ab c\t ", " \tab c"},
        {"\r\n ab \r\n", spaces_and_tabs, "\r\n ab \r\n", "\r\n ab \r\n", "\r\n ab \r\n"},
        {"\r\n ab \r\n", line_whitespace, "ab", "ab \r\n", "\r\n ab"},
        {"\f\v ab \v\f", line_whitespace, "\f\v ab \v\f", "\f\v ab \v\f", "\f\v ab \v\f"},
        {"\f\v\r\n ab \n\v\f", ascii_whitespace, "ab", "ab \n\v\f", "\f\v\r\n ab"},
        {" \t\r\n\f\v", ascii_whitespace, "", "", ""},
        {"", spaces_and_tabs, "", "", ""},
        {"ab", ascii_whitespace, "ab", "ab", "ab"},
    };
    for (const Case& c : cases) {
        // Printed with escapes, so that control characters can be read in a failure message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(trim(c.text, c.characters), c.both);
        EXPECT_EQ(trim_front(c.text, c.characters), c.front);
        EXPECT_EQ(trim_back(c.text, c.characters), c.back);
    }
}

TEST(Trim, WorksAtCompileTime) {
    // A wrong result here stops the build instead of failing a run.
    static_assert(trim("  x  ", spaces_and_tabs) == "x");
    static_assert(trim_back(trim_front(" x\r\n", spaces_and_tabs), line_whitespace) == "x");
}

} // namespace
} // namespace holdem
