/*
 * Runs escaped text through the real rich-text parser inside a colour tag, to show that nothing
 * written by a player is taken as markup.
 */
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/rich_text.h"

#include <gtest/gtest.h>

namespace holdem::core {
namespace {

TEST(EscapeRichText, NetworkTextCannotOpenOrCloseTags) {
    for (std::string_view written : {"<color=#FF0000>red</color>", "</color>boss", "<size=90>BIG</size>",
                                     "a < b and <b>bold</b>", "<color=#00FF00"}) {
        const std::string escaped = escape_rich_text(written);
        const std::string wrapped = "<color=#999999>" + escaped + "</color>";
        const auto runs = parse_rich_text(wrapped);
        std::string shown;
        for (const auto& run : runs)
            shown += run.text;
        // Only the word joiners differ from what was written.
        std::string without_joiners = shown;
        // U+2060 takes three bytes in UTF-8, hence the erase length.
        for (std::size_t at; (at = without_joiners.find("\u2060")) != std::string::npos;)
            without_joiners.erase(at, 3);
        EXPECT_EQ(without_joiners, written);
        // One colour over all runs proves that a written "</color>" did not close the wrapper
        // early.
        for (const auto& run : runs)
            EXPECT_EQ(run.color, runs.front().color) << written;
    }
}

TEST(EscapeRichText, PlainTextIsUnchanged) {
    // A "<" that opens no tag gets no joiner.
    EXPECT_EQ(escape_rich_text("김철수 <3"), "김철수 <3");
    EXPECT_EQ(escape_rich_text(""), "");
}

} // namespace
} // namespace holdem::core
