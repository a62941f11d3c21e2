// The news panel's notices: operator data listed newest first, dated to the second, their bodies
// in the tags the client turns back into lines.

#include "server/lobby/news.h"
#include "tests/server/lobby_test_kit.h"

#include <fstream>

namespace holdem::server::testing {
namespace {

using namespace std::chrono_literals;
namespace path = protocol::path;

class News : public LobbyWeb {
protected:
    // Asks as the signed-in reader, since the same request without an account is answered -401.
    Json list() { return call(reader, path::PageNoticeList); }
    DemoAccount reader = logic.signed_in("Reader");
};

TEST_F(News, NoticesAreListedNewestFirstDatedToTheSecond) {
    // With no notices the request still succeeds and carries an empty array.
    EXPECT_EQ(list(), (Json{{"retCode", 1}, {"Result", Json::array()}}));
    // The doubled backslash puts a backslash and an n into the command, not a line break; the desk
    // splits the text there into two paragraphs.
    EXPECT_EQ(logic.admin.execute("news-add Welcome | Tables are open\\nGood luck").text, "notice 1 added");
    // The clock has not moved since the first notice, so this one is dated a second later,
    // 08:00:01, which keeps the dates distinct and in order.
    EXPECT_TRUE(logic.admin.execute("news-add Same second | Still newer").ok);
    logic.clock.advance(5s);
    EXPECT_TRUE(logic.admin.execute("news-add Later | Third").ok);

    const Json result = list()["Result"];
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], (Json{{"NoticeDate", "2027-01-15T08:00:05+00:00"},
                               {"NoticeTitle", "Later"},
                               {"NoticeContents", "<p><span>Third</span></p>"}}));
    EXPECT_EQ(result[1]["NoticeDate"], "2027-01-15T08:00:01+00:00") << "a second after the newest";
    EXPECT_EQ(result[2]["NoticeDate"], "2027-01-15T08:00:00+00:00");
    EXPECT_EQ(result[2]["NoticeContents"],
              "<p><span>Tables are open</span></p><p><span>Good luck</span></p>");

    // Notices are removed by the number given when they were added, not by their position, so a
    // second removal of 3 finds nothing.
    EXPECT_TRUE(logic.admin.execute("news-remove 3").ok);
    EXPECT_EQ(list()["Result"][0]["NoticeTitle"], "Same second");
    EXPECT_FALSE(logic.admin.execute("news-remove 3").ok);
    EXPECT_EQ(logic.admin.execute("news").text, "2 Same second | 1 Welcome");
    EXPECT_EQ(call_with(std::nullopt, path::PageNoticeList)["retCode"], -401);
}

TEST_F(News, TheListIsCapped) {
    // A separate desk on the fixture's store, with a cap of three notices.
    NewsDesk desk(*logic.store, logic.clock, {}, 3);
    std::string error;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(desk.add("Notice " + std::to_string(i), {"text"}, error)) << error;
    // Adding goes on succeeding past the cap; of notices 0 to 4 the page shows 4, 3 and 2.
    const Json result = desk.page_notice_list()["Result"];
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0]["NoticeTitle"], "Notice 4");
    EXPECT_EQ(result[2]["NoticeTitle"], "Notice 2");
}

// Text the client would cut short or read as markup is refused, never stored half-shown.
TEST_F(News, TextTheClientCouldNotShowIsRefused) {
    // These lines cover a slash, angle brackets, a missing separator, a blank paragraph and a
    // blank title.
    const char* refused[] = {
        "news-add Sale | Half price 1/2",
        "news-add Tags | <b>bold</b>",
        "news-add Arrow | a > b",
        "news-add No text",
        "news-add Empty paragraph | one\\n\\ntwo",
        "news-add  | body without a title",
    };
    for (const char* line : refused)
        EXPECT_FALSE(logic.admin.execute(line).ok) << line;
    EXPECT_TRUE(logic.admin.execute("news-add 공지 | 서버 점검 안내").ok) << "Korean text is fine";
    // A count of one shows that the refused lines left nothing behind in the store.
    EXPECT_EQ(list()["Result"].size(), 1u);
}

TEST_F(News, ASeedFileFillsOnlyAnEmptyList) {
    const auto file =
        std::filesystem::temp_directory_path() / ("holdem_news_" + std::to_string(getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the desk reads it.
    std::ofstream(file) << R"([{"title": "Newest", "paragraphs": ["One", "Two"]},
                               {"title": "Oldest", "paragraphs": ["Three"]}])";
    std::string error;
    ASSERT_TRUE(logic.lobby.news.apply_seed_file(file.string(), error)) << error;
    // Applying the file to a list that already has notices counts as success, so a restart with
    // the same seed file is no error.
    ASSERT_TRUE(logic.lobby.news.apply_seed_file(file.string(), error)) << error;
    const Json result = list()["Result"];
    ASSERT_EQ(result.size(), 2u) << "the second start adds nothing";
    // The file is written newest first, and the list keeps that order.
    EXPECT_EQ(result[0]["NoticeTitle"], "Newest");
    EXPECT_EQ(result[0]["NoticeContents"], "<p><span>One</span></p><p><span>Two</span></p>");
    EXPECT_EQ(result[1]["NoticeTitle"], "Oldest");

    // The three bad seeds are an object instead of an array, an entry without paragraphs and a
    // paragraph with a slash in it.
    for (const char* bad : {"{}", R"([{"title": "x"}])", R"([{"title": "x", "paragraphs": ["a/b"]}])"}) {
        // The store has to be new for each bad file, because a desk that already holds notices
        // accepts a seed without adding from it.
        const auto empty_store = open_sqlite_store(":memory:");
        NewsDesk fresh(*empty_store, logic.clock, {}, 20);
        std::ofstream(file) << bad;
        EXPECT_FALSE(fresh.apply_seed_file(file.string(), error)) << bad;
    }
    std::filesystem::remove(file);
}

} // namespace
} // namespace holdem::server::testing
