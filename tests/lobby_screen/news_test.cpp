// The news panel: the notice list from the server (built once per newest date, a newer list in its
// place), notices opened one at a time and scrolled to, the tabs, and closing back to the lobby.
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/lobby/lobby_news.h"
#include "tests/lobby_screen/lobby_fixture.h"

namespace holdem::lobby::testing {
namespace {

// Checks the news panel by feeding it server answers and reading back its rows, pages and tabs.
// Answers are stored by endpoint before the action that requests them; notice() and notice_list()
// build those of the notice page, and show_news() opens the panel and lets the answer arrive. The
// rows keep the server's order, and the newest date among them decides whether a later answer
// rebuilds them. The mail page shares the panel, and its endpoint is also asked once when the
// lobby opens, which the call counts below include.
constexpr const char* notices_endpoint = "Notice/PageNoticeList.php";
constexpr const char* mail_endpoint = "Message/ViewMessage.php";

Json notice(const std::string& date, const std::string& title, const std::string& body) {
    return Json{{"NoticeDate", date}, {"NoticeTitle", title}, {"NoticeContents", body}};
}

// Wraps the notices as the endpoint's answer. A code of 1 is a success; the refusal case passes 0
// with an otherwise usable list.
std::string notice_list(const Json& notices, int code = 1) {
    return Json{{"PageNoticeList", {{"retCode", code}, {"Result", notices}}}}.dump();
}

struct NewsFixture : LobbyFixture {
    // Dereferences the open lobby's panel, so open() has to come first.
    Lobby_News& news() { return *lobby->news(); }
    // Reads the labels' raw text, in row order; an operator's markup is checked through
    // plain_text() instead.
    std::vector<std::string> titles() {
        std::vector<std::string> found;
        for (core::Node* row : news().notice_rows())
            found.push_back(row->find_by_name("Title")->get<core::Label>()->text());
        return found;
    }
    core::Node& body_of(int i) { return node("NoticeContents" + std::to_string(i)); }
    void show_news() {
        click("NewsButton");
        settle();
    }
};

// Bodies lose their HTML, one line for each paragraph, and start closed. A word joiner (U+2060)
// after each "<" keeps a title's tags from being read as markup while looking unchanged to the
// player.
TEST_F(NewsFixture, TheNoticesComeInOrderWithTheirBodiesClosedAndConverted) {
    answers[notices_endpoint] = notice_list(
        Json::array({notice("2026-12-25T09:00:00+00:00", "Tonight",
                            "<p><span>Join at 21:00.</span></p><p><span>Good luck</span></p>"),
                     notice("2026-12-24T09:00:00+00:00", "<color=#FF0000>Red</color>", "plain text")}));
    open();
    show_news();
    EXPECT_EQ(calls(notices_endpoint).size(), 1u);
    ASSERT_EQ(titles().size(), 2u);
    EXPECT_EQ(titles()[0], "Tonight");
    // The operator's text is shown as written, never as markup.
    EXPECT_NE(titles()[1], "<color=#FF0000>Red</color>");
    EXPECT_EQ(node("NoticeAt1").find_by_name("Title")->get<core::Label>()->plain_text(),
              "<\u2060color=#FF0000>Red<\u2060/color>");
    EXPECT_FALSE(body_of(0).active_self());
    EXPECT_EQ(body_of(0).find_by_name("Contents")->get<core::Label>()->text(), "Join at 21:00.\nGood luck\n");
    EXPECT_EQ(body_of(1).find_by_name("Contents")->get<core::Label>()->text(), "plain text");
    // The row templates stay hidden, first in their list.
    EXPECT_FALSE(node("NoticeAt").active_self());
    // Row code has to step over the hidden templates, because they stay in the same list as the
    // rows.
    EXPECT_EQ(node("NoticeAt").sibling_index(), 0u);
}

// The steps run in one lobby, each on the rows the previous one left, so their order matters. X
// carries the same newest date as B and is ignored, Z is newer but refused, and C is newer by one
// second, which is enough to rebuild. An empty list that was accepted clears the rows, unlike an
// answer without a list.
TEST_F(NewsFixture, ANewerListTakesThePlaceOfTheRowsBuiltBefore) {
    struct Step {
        const char* what;
        std::string answer;
        std::vector<std::string> titles;
    };
    const Json first = Json::array(
        {notice("2026-12-24T09:00:00+00:00", "B", ""), notice("2026-12-20T09:00:00+00:00", "A", "")});
    const Json newer = Json::array({notice("2026-12-24T09:00:01+00:00", "C", ""),
                                    notice("2026-12-24T09:00:00+00:00", "B", ""),
                                    notice("2026-12-20T09:00:00+00:00", "A", "")});
    const Step steps[] = {
        {"the first list", notice_list(first), {"B", "A"}},
        {"the same newest date: the rows stay",
         notice_list(Json::array({notice("2026-12-24T09:00:00+00:00", "X", "")})),
         {"B", "A"}},
        {"a refusal leaves the page",
         notice_list(Json::array({notice("2027-01-01T00:00:00+00:00", "Z", "")}), 0),
         {"B", "A"}},
        {"no Result leaves the page", R"({"PageNoticeList":{"retCode":1}})", {"B", "A"}},
        {"a newer list, each notice once", notice_list(newer), {"C", "B", "A"}},
        {"every notice removed", notice_list(Json::array()), {}},
    };
    open();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        answers[notices_endpoint] = step.answer;
        show_news();
        EXPECT_EQ(titles(), step.titles);
        // The second look, a frame later, catches rows that are removed or added late.
        frames(1);
        EXPECT_EQ(titles(), step.titles);
        // Closed so that the next step's click opens the panel anew and asks the server again.
        click("NewsPanelClose");
    }
}

// Opening a notice closes the one before it at once, but the scroll waits until the second frame.
TEST_F(NewsFixture, OneNoticeOpenAtATimeScrolledToAfterTwoFrames) {
    Json notices = Json::array();
    for (int i = 0; i < 6; ++i)
        notices.push_back(notice("2026-12-2" + std::to_string(i) + "T00:00:00+00:00", "N" + std::to_string(i),
                                 "<p><span>Body " + std::to_string(i) + "</span></p>"));
    answers[notices_endpoint] = notice_list(notices);
    open();
    show_news();
    auto* scroll = node("NoticeScroll").get<core::ScrollView>();
    struct Case {
        int notice;
        double scrolled; // 1 - 0.25 n, clamped to 0..1
    };
    for (const Case c : {Case{0, 1}, Case{1, 0.75}, Case{3, 0.25}, Case{4, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.notice);
        // Starts each case from 0.5, which no case expects, so an unmoved scroll can't pass as a
        // correct one.
        scroll->set_normalized_position({0, 0.5});
        click("NoticeAt" + std::to_string(c.notice));
        EXPECT_TRUE(body_of(c.notice).active_self());
        for (int other = 0; other < 6; ++other) {
            if (other != c.notice) {
                EXPECT_FALSE(body_of(other).active_self()) << other;
            }
        }
        // This fits a list with two templates first and then a title and a body for each notice:
        // the body of notice 1 is at 2 * 1 + 3 = 5.
        EXPECT_EQ(news().PrevIndex, 2 * c.notice + 3);
        frames(1);
        EXPECT_EQ(scroll->normalized_position().y, 0.5);
        frames(1);
        // Notice 3 gives 1 - 0.75 = 0.25; notice 5 would give -0.25 and is held at 0.
        EXPECT_DOUBLE_EQ(scroll->normalized_position().y, c.scrolled);
    }
    // The open one closes again.
    click("NoticeAt5");
    EXPECT_FALSE(body_of(5).active_self());
}

// The rows are laid out within the click, with no frame in between. With y growing upward, the
// later title's position drops by the body's height plus one gap, and the body lies between the
// two titles.
TEST_F(NewsFixture, AnOpenBodyPushesTheLaterTitlesDown) {
    answers[notices_endpoint] =
        notice_list(Json::array({notice("2026-12-25T00:00:00+00:00", "A", "<p>one</p>"),
                                 notice("2026-12-24T00:00:00+00:00", "B", "")}));
    open();
    show_news();
    const double closed = node("NoticeAt1").position().y;
    click("NoticeAt0");
    const double opened = node("NoticeAt1").position().y;
    EXPECT_NEAR(closed - opened, body_of(0).size().y + Lobby_News::row_gap, 1e-6);
    EXPECT_LT(body_of(0).position().y, node("NoticeAt0").position().y);
    EXPECT_GT(body_of(0).position().y, opened);
}

TEST_F(NewsFixture, TheTabsSwitchPagesCaptionsAndHeader) {
    // In place before open(), because the lobby's unread check asks this same endpoint.
    answers[mail_endpoint] = R"({"ViewMessage":{"retCode":1,"Message":[]}})";
    open();
    show_news();
    auto* header = node("Table").get<core::Image>();
    click("Messages_2D");
    settle();
    EXPECT_FALSE(shown("News"));
    EXPECT_TRUE(shown("Messages"));
    EXPECT_EQ(news().PrevItem, "Messages_2D");
    EXPECT_TRUE(news().IsMessages);
    EXPECT_NE(header->sprite().find("Messages_2D.png"), std::string::npos);
    // The chosen tab's caption is opaque and the other is dimmed to 200 of 255; the alphas swap
    // when the tab does.
    EXPECT_EQ(node("MessagesText").get<core::Label>()->color().a, 1);
    EXPECT_NEAR(node("NewsText").get<core::Label>()->color().a, 200 / 255.0, 1e-9);
    // The mail box loads when its tab is chosen, and not again for the same tab.
    EXPECT_EQ(calls(mail_endpoint).size(), 2u); // the lobby's unread check, then the box
    click("Messages_2D");
    settle();
    // Still two: a click on the tab named in PrevItem loads nothing.
    EXPECT_EQ(calls(mail_endpoint).size(), 2u);
    click("News_2D");
    EXPECT_TRUE(shown("News"));
    EXPECT_FALSE(shown("Messages"));
    EXPECT_NEAR(node("MessagesText").get<core::Label>()->color().a, 200 / 255.0, 1e-9);
    EXPECT_NE(header->sprite().find("News_2D.png"), std::string::npos);
}

// The mail button opens the news panel on its mail page. Closing puts the panel back on the news
// tab, so the next opening starts there, and shows the badge again only if a mail is still unread.
TEST_F(NewsFixture, ClosingReturnsToTheNewsTabAndLeavesTheBadgeToTheMail) {
    struct Case {
        const char* what;
        const char* mail;
        bool badge;
    };
    const Case cases[] = {
        {"unread mail left", R"({"ViewMessage":{"retCode":1,"Message":[{"Message_Num":1,"isRead":0}]}})",
         true},
        {"all read", R"({"ViewMessage":{"retCode":1,"Message":[{"Message_Num":1,"isRead":1}]}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers[mail_endpoint] = c.mail;
        open();
        // Lets the opening's unread check finish first, so its answer can't put the badge back
        // after the mail box has taken it away.
        settle();
        click("MailButton");
        settle();
        EXPECT_TRUE(shown("Messages"));
        // Opening the mail box takes the badge away.
        EXPECT_FALSE(shown("MessageAlarm"));
        click("NewsPanelClose");
        EXPECT_FALSE(shown("NewsPanel"));
        EXPECT_EQ(shown("MessageAlarm"), c.badge);
        EXPECT_EQ(news().PrevItem, "News_2D");
        EXPECT_TRUE(shown("News"));
        EXPECT_FALSE(shown("Messages"));
    }
}

} // namespace
} // namespace holdem::lobby::testing
