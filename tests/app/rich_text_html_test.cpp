/*
 * Checks the HTML that rich_text_html() makes from a label's text. Some tests pass it through
 * shown(), which lets a QTextDocument read it and returns the plain text; others search the HTML
 * for the styles.
 */
#include "client/app/qt/rich_text_html.h"
#include "client/core/scene/escape_rich_text.h"
#include "tests/app/gui_app.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace holdem::app {
namespace {

// What a reader sees once Qt has laid the HTML out.
std::string shown(std::string_view label_text) {
    testing::gui_app();
    QTextDocument document;
    document.setHtml(rich_text_html(label_text, {1, 1, 1, 1}, 24));
    return document.toPlainText().toStdString();
}

TEST(RichTextHtml, OnlyColourAndSizeAreMarkup) {
    EXPECT_EQ(shown("<color=#FF0000>red</color> and <size=12>small</size>"), "red and small");
    // Other tags and entities are ordinary characters to a label, so they must be escaped for Qt
    // to show them as typed.
    EXPECT_EQ(shown("<b>bold</b> <i>x</i> &amp; <script>"), "<b>bold</b> <i>x</i> &amp; <script>");
    EXPECT_EQ(shown("a\nb"), "a\nb");
    // HTML folds line breaks and runs of spaces into one space, so both need explicit handling.
    EXPECT_EQ(shown("two  spaces"), "two  spaces");
}

TEST(RichTextHtml, ColourAndSizeBecomeStyles) {
    const QString html = rich_text_html("<color=#00FF00>go</color><size=40>big</size>", {1, 1, 1, 1}, 24);
    EXPECT_TRUE(html.contains("color:rgba(0,255,0,1)")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-size:40px")) << html.toStdString();
}

TEST(RichTextHtml, EscapedNetworkTextCannotCloseOurColour) {
    // Unescaped, this name would close the grey colour early and open a size of its own.
    const std::string nickname = "</color><size=99>HUGE";
    const std::string text = "<color=#808080>" + core::escape_rich_text(nickname) + "</color>";
    const QString html = rich_text_html(text, {1, 1, 1, 1}, 24);
    EXPECT_FALSE(html.contains("font-size:99px"));
    testing::gui_app();
    QTextDocument document;
    document.setHtml(html);
    // The word joiner that breaks the tag is invisible; the name reads as written.
    QString plain = document.toPlainText();
    plain.remove(QChar(0x2060));
    EXPECT_EQ(plain.toStdString(), nickname);
}

} // namespace
} // namespace holdem::app
