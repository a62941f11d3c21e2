// The mail box: pages of four, read colouring and the open mail, read marks sent once, ticks and
// deletes, sending with its refusals, the badge on closing, and the reward event's one handler.
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/lobby/messages_manager.h"
#include "tests/lobby_screen/lobby_fixture.h"

namespace holdem::lobby::testing {
namespace {

// These endings serve both as keys for `answers` and `silent` and as arguments to calls(), since
// requests are matched by the end of their URL.
constexpr const char* view_endpoint = "Message/ViewMessage.php";
constexpr const char* read_endpoint = "Message/ReadMessage.php";
constexpr const char* send_endpoint = "Message/SendMessage.php";
constexpr const char* delete_endpoint = "Message/DeleteMessage.php";

Json mail(int number, const std::string& from, int read, const std::string& sent = "12-20 14:30",
          const std::string& expires = "01-10 14:30") {
    // The detail holds a backslash followed by the letter n, two characters and not a line break,
    // as the mail view has to convert it. The dates carry no year, and the default pair runs over
    // New Year.
    return Json{{"Message_Num", number},
                {"PlayerName", from},
                {"Message_Subject", "Subject " + from},
                {"Message_Detail", "Hi\\nthere"},
                {"Message_Date", sent},
                {"Message_Expire", expires},
                {"isRead", read}};
}

// Wraps the mails in a successful ViewMessage answer, for use as the scripted body.
std::string box_answer(const Json& messages) {
    return Json{{"ViewMessage", {{"retCode", 1}, {"Message", messages}}}}.dump();
}

// Numbers run from 100 and unread alternates with read: mails(3) gives 100 unread, 101 read, 102
// unread.
Json mails(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(mail(100 + i, "P" + std::to_string(i), i % 2));
    return list;
}

struct MailFixture : LobbyFixture {
    // Needs an opened lobby, since the box is reached through `lobby`.
    Messages_Manager& box() { return *lobby->mail(); }
    // `r` is the place on the current page, not the mail's index: row 1 on page 1 is mail 5.
    core::Node& row(int r) { return node("Slot_" + std::to_string(r)); }
    std::string row_text(int r, const char* part) {
        return row(r).find_by_name(part)->get<core::Label>()->text();
    }
    bool interactable(std::string_view button) { return node(button).get<core::Button>()->interactable(); }
    // The row's background alpha tells whether its mail is open: 50/255 when it is, 1/255
    // otherwise.
    double highlight(int r) { return row(r).get<core::Image>()->color().a; }
    // The answer is scripted before open(), because the mail is fetched once for the badge at the
    // opening and again when the box is opened. Each fetch gets its own settle(), which makes two
    // view calls in all.
    void open_mail(const Json& messages) {
        answers[view_endpoint] = box_answer(messages);
        open();
        settle();
        click("MailButton");
        settle();
    }
    void type(std::string_view name, const std::string& text) {
        node(name).get<core::TextField>()->set_text(text);
    }
};

// Covers a part-filled second page, an exactly full first page, a third page and an empty box.
TEST_F(MailFixture, PagesOfFourWithArrowsThatFollow) {
    struct Case {
        int count;
        std::vector<int> rows_page0;
        bool right_page0;
        std::vector<int> rows_page1;
        bool right_page1;
    };
    // With 4 mails the first page is full and the right arrow is already off. With 9, page 1 holds
    // mails 4 to 7 and the arrow stays on for the last one.
    const Case cases[] = {
        {5, {0, 1, 2, 3}, true, {0}, false},
        {4, {0, 1, 2, 3}, false, {}, false},
        {9, {0, 1, 2, 3}, true, {0, 1, 2, 3}, true},
        {0, {}, false, {}, false},
    };
    auto shown_rows = [this] {
        std::vector<int> rows;
        for (int r = 0; r < Messages_Manager::rows; ++r)
            if (row(r).active_self())
                rows.push_back(r);
        return rows;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        open_mail(mails(c.count));
        EXPECT_EQ(text("Archive_Message"), std::to_string(c.count));
        EXPECT_EQ(shown_rows(), c.rows_page0);
        EXPECT_EQ(interactable("R_Arrow"), c.right_page0);
        EXPECT_FALSE(interactable("L_Arrow"));
        // Calls Page() directly, because the arrow is disabled in some cases. It then moves onto
        // an empty page: the upper limit lies in the arrow, not in Page().
        box().Page(1);
        EXPECT_EQ(shown_rows(), c.rows_page1);
        EXPECT_EQ(interactable("R_Arrow"), c.right_page1);
        EXPECT_TRUE(interactable("L_Arrow"));
        // The first step returns to page 0 and the second would give -1, so this checks that the
        // index stops at 0.
        box().Page(-1);
        box().Page(-1);
        EXPECT_EQ(box().PageIndex, 0);
        EXPECT_FALSE(interactable("L_Arrow"));
    }
}

TEST_F(MailFixture, RowsShowSenderSubjectAndLifetimeColouredByReading) {
    // From December 20 to January 10 are 11 days to the end of the month and 10 more, hence "21
    // days", although the expiry month is the smaller number.
    open_mail(Json::array(
        {mail(1, "Ann", 0), mail(2, "<color=#FF0000>Bo</color>", 1, "12-20 14:30", "02-29 00:00")}));
    EXPECT_EQ(row_text(0, "Name"), "[ Ann ]");
    EXPECT_EQ(row_text(0, "Title"), "Subject Ann");
    EXPECT_EQ(row_text(0, "Expire"), "21 days");
    // A nickname is shown as written; a date with no day in its year leaves the lifetime empty.
    EXPECT_EQ(row(1).find_by_name("Name")->get<core::Label>()->plain_text(),
              "[ <\u2060color=#FF0000>Bo<\u2060/color> ]");
    EXPECT_EQ(row_text(1, "Expire"), "");
    struct Case {
        int row;
        double alpha;
    };
    // Read mail is dimmed to alpha 100/255 and unread mail stays opaque. Neither is open, so both
    // rows have the faint highlight.
    for (const Case c : {Case{0, 1.0}, Case{1, 100 / 255.0}}) {
        SCOPED_TRACE(c.row);
        EXPECT_NEAR(row(c.row).find_by_name("Icon")->get<core::Image>()->color().a, c.alpha, 1e-9);
        const core::Color sender = row(c.row).find_by_name("Name")->get<core::Label>()->color();
        EXPECT_NEAR(sender.b, 100 / 255.0, 1e-9);
        EXPECT_NEAR(sender.a, c.alpha, 1e-9);
        const core::Color lifetime = row(c.row).find_by_name("Expire")->get<core::Label>()->color();
        EXPECT_NEAR(lifetime.g, 100 / 255.0, 1e-9);
        EXPECT_NEAR(lifetime.a, c.alpha, 1e-9);
        EXPECT_NEAR(highlight(c.row), 1 / 255.0, 1e-9);
    }
}

// Opening an unread mail sends one read mark and changes the local copy as well, so the row dims,
// later clicks stay silent and the badge is right without fetching the box again.
TEST_F(MailFixture, OpeningMarksUnreadMailReadOnce) {
    open_mail(Json::array({mail(11, "Ann", 0), mail(12, "Bo", 1)}));
    click("Slot_0");
    settle();
    auto reads = calls(read_endpoint);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(field(*reads[0], "uuid"), "uuid-7");
    EXPECT_EQ(field(*reads[0], "message_num"), "11");
    EXPECT_EQ(text("From"), "Ann");
    EXPECT_EQ(text("Subject"), "Subject Ann");
    // "12-20 14:30" is taken apart and the month number becomes a name.
    EXPECT_EQ(text("Time"), "Dec / 20  14 : 30");
    EXPECT_EQ(node("MailView").find_by_name("Content")->get<core::Label>()->text(), "Hi\nthere");
    EXPECT_NEAR(highlight(0), 50 / 255.0, 1e-9);
    EXPECT_NEAR(row(0).find_by_name("Icon")->get<core::Image>()->color().a, 100 / 255.0, 1e-9);
    // Again, and a mail already read: nothing more goes out.
    click("Slot_0");
    click("Slot_1");
    click("Slot_0");
    settle();
    EXPECT_EQ(calls(read_endpoint).size(), 1u);
    EXPECT_NEAR(highlight(0), 50 / 255.0, 1e-9);
    EXPECT_NEAR(highlight(1), 1 / 255.0, 1e-9);
    // The badge stays away when nothing unread is left.
    click("NewsPanelClose");
    // The badge is worked out again on closing. Mail 12 came in as read and mail 11 was read here,
    // so none is left.
    EXPECT_FALSE(shown("MessageAlarm"));
}

// The highlight belongs to the mail, not to the row. Rows are reused between pages, so mail 5
// lights row 1 on page 1 while row 1 on page 0 is mail 1.
TEST_F(MailFixture, TheOpenMailIsHighlightedOnlyOnItsOwnPage) {
    open_mail(mails(6));
    box().Page(1);
    click("Slot_1"); // mail 5
    EXPECT_NEAR(highlight(1), 50 / 255.0, 1e-9);
    box().Page(-1);
    for (int r = 0; r < Messages_Manager::rows; ++r)
        EXPECT_NEAR(highlight(r), 1 / 255.0, 1e-9) << r;
    box().Page(1);
    EXPECT_NEAR(highlight(1), 50 / 255.0, 1e-9);
    EXPECT_NEAR(highlight(0), 1 / 255.0, 1e-9);
}

TEST_F(MailFixture, TicksChooseWhatIsDeleted) {
    struct Case {
        const char* what;
        std::vector<int> ticked_rows; // on page 0
        bool select_all;
        const char* list; // nullptr: nothing sent
    };
    // The list is expected exactly as sent, with a space before each number and commas between.
    // Rows 0 and 2 are mails 100 and 102; selecting all also reaches 104, which is on the second
    // page.
    const Case cases[] = {
        {"nothing ticked", {}, false, nullptr},
        {"two rows", {0, 2}, false, " 100, 102"},
        {"every mail, on every page", {}, true, " 100, 101, 102, 103, 104"},
        {"ticked and unticked again", {1, 1}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers[delete_endpoint] = R"({"DeleteMessage":{"retCode":1}})";
        http.requests.clear();
        // Reopening for each case gives a new box without ticks left from the last one.
        open_mail(mails(5));
        for (const int r : c.ticked_rows)
            EXPECT_TRUE(row(r).find_by_name("Toggle")->get<core::Toggle>()->click());
        if (c.select_all)
            click("SelectAll");
        // Paging away and back refills the same rows with other mails, so a tick kept in the row's
        // toggle alone would be lost.
        box().Page(1);
        box().Page(-1);
        // The ticks survive paging.
        for (const int r : c.ticked_rows)
            EXPECT_EQ(row(r).find_by_name("Toggle")->get<core::Toggle>()->is_on(),
                      std::count(c.ticked_rows.begin(), c.ticked_rows.end(), r) % 2 == 1);
        // Taken just before the delete, so that the single extra view call can be put down to the
        // reload.
        const auto views_before = calls(view_endpoint).size();
        click("Delete");
        settle();
        const auto deletes = calls(delete_endpoint);
        if (!c.list) {
            EXPECT_TRUE(deletes.empty());
            continue;
        }
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_EQ(field(*deletes[0], "message_num"), c.list);
        // A delete done reloads the box from page 0.
        EXPECT_EQ(calls(view_endpoint).size(), views_before + 1);
        EXPECT_EQ(box().PageIndex, 0);
    }
}

TEST_F(MailFixture, AFailedDeleteOrReloadChangesNothingShownOrEmptiesTheBox) {
    // On a refusal the box is not reloaded: the two view calls are those of the opening and of the
    // mail button.
    answers[delete_endpoint] = R"({"DeleteMessage":{"retCode":-2}})";
    open_mail(mails(3));
    click("SelectAll");
    click("Delete");
    settle();
    EXPECT_EQ(calls(view_endpoint).size(), 2u);
    EXPECT_TRUE(row(2).active_self());
    // A refused reload leaves the box empty, not the last answer's mail.
    answers[view_endpoint] = R"({"ViewMessage":{"retCode":-401}})";
    // Setting() fetches the box again, this time with a refusal as the answer.
    box().Setting();
    settle();
    EXPECT_FALSE(row(0).active_self());
    EXPECT_EQ(text("Archive_Message"), "0");
}

// Success alone closes the panel and empties its fields. On a failure the text stays, so the
// player can correct the name or try again without retyping.
TEST_F(MailFixture, SendingWithItsAnswers) {
    struct Case {
        const char* what;
        const char* answer;
        bool sent_alert;
        bool error_shown;
        bool panel_open;
    };
    // Of the refusals, only the unknown nickname shows the error text. The other two keep the
    // panel open without it.
    const Case cases[] = {
        {"sent", R"({"SendMessage":{"retCode":1}})", true, false, false},
        {"no such nickname", R"({"SendMessage":{"retCode":-14}})", false, true, true},
        {"too many sends", R"({"SendMessage":{"retCode":-21}})", false, false, true},
        {"the call fails", nullptr, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null answer removes the entry left by an earlier case, which makes the call fail.
        if (c.answer)
            answers[send_endpoint] = c.answer;
        else
            answers.erase(send_endpoint);
        http.requests.clear();
        open_mail(mails(1));
        clear_sent();
        click("Write");
        EXPECT_TRUE(shown("SendPanel"));
        type("IF_To", "Bob");
        type("IF_Title", "Hi");
        type("IF_Content", "See you");
        click("Send");
        settle();
        const auto sends = calls(send_endpoint);
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_EQ(field(*sends[0], "uuid"), "uuid-7");
        EXPECT_EQ(field(*sends[0], "otherID"), "Bob");
        EXPECT_EQ(field(*sends[0], "subject"), "Hi");
        EXPECT_EQ(field(*sends[0], "message"), "See you");
        // The mail itself goes over the web. After it succeeds, a realtime packet of the same name
        // carries the recipient's name, so a failed send must not emit it.
        EXPECT_EQ(count_sent("SendMessage"), c.sent_alert ? 1 : 0);
        if (c.sent_alert) {
            EXPECT_EQ(last_sent("SendMessage").value("Name", ""), "Bob");
            EXPECT_EQ(node("IF_To").get<core::TextField>()->text(), "");
            EXPECT_EQ(text("Length"), "0 / 230");
        }
        EXPECT_EQ(shown("ErrorText"), c.error_shown);
        EXPECT_EQ(shown("SendPanel"), c.panel_open);
        if (c.panel_open) {
            EXPECT_EQ(node("IF_Content").get<core::TextField>()->text(), "See you");
        }
    }
}

TEST_F(MailFixture, NothingIsSentWithAnEmptyFieldOrTwiceWhileWaiting) {
    // The request stays unanswered, which keeps the first send waiting while the second click
    // comes.
    silent.insert(send_endpoint);
    open_mail(mails(0));
    click("Write");
    // All three fields are filled again and then one is emptied, so each round has exactly one
    // reason to refuse.
    for (const char* empty : {"IF_To", "IF_Title", "IF_Content"}) {
        type("IF_To", "Bob");
        type("IF_Title", "Hi");
        type("IF_Content", "Text");
        type(empty, "");
        click("Send");
        EXPECT_TRUE(calls(send_endpoint).empty()) << empty;
    }
    // The last round left the content empty, while the other two fields are still filled.
    type("IF_Content", "Text");
    click("Send");
    click("Send");
    settle();
    // Counting after settle() also shows that none of the refused clicks sent something late.
    EXPECT_EQ(calls(send_endpoint).size(), 1u);
    click("SendClose");
    EXPECT_FALSE(shown("SendPanel"));
    EXPECT_EQ(node("IF_Title").get<core::TextField>()->text(), "");
}

// The counter goes by characters: 안녕하세요 is 5 although UTF-8 stores it in 15 bytes, and "日本 ok" is
// 5 with the space included, in 9 bytes. It follows each change of the text without a frame.
TEST_F(MailFixture, TheLengthCountsCharactersNotBytes) {
    open_mail(mails(0));
    click("Write");
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case c : {Case{"Hello world!", "12 / 230"}, Case{"안녕하세요", "5 / 230"}, Case{"", "0 / 230"},
                         Case{"日本 ok", "5 / 230"}}) {
        type("IF_Content", c.typed);
        EXPECT_EQ(text("Length"), c.shown) << c.typed;
    }
}

TEST_F(MailFixture, ARewardAsksForTheMoneyOnceHoweverOftenTheBoxOpened) {
    answers[view_endpoint] = box_answer(mails(1));
    open("V_Lobby");
    settle();
    // Opening the box repeatedly, and then in a second lobby, would add up to several money
    // requests if each opening registered a handler of its own.
    for (int i = 0; i < 3; ++i) {
        click("MailButton");
        settle();
        click("NewsPanelClose");
    }
    open("H_Lobby");
    settle();
    click("MailButton");
    settle();
    clear_sent();
    // Cleared together with the sent packets, so the single `false` checked below comes from the
    // reward.
    busy.clear();
    deliver("TournamentRewardReceive", Json::object());
    settle();
    EXPECT_EQ(count_sent("Money Check"), 1);
    EXPECT_EQ(busy, std::vector<bool>{false});
}

// The handler is still registered after the lobby is gone, but without an open lobby it requests
// no money.
TEST_F(MailFixture, ARewardWithNoLobbyOpenAsksNothing) {
    open();
    scenes.load_scene("V_LogIn");
    frames(2);
    clear_sent();
    deliver("TournamentRewardReceive", Json::object());
    settle();
    EXPECT_EQ(count_sent("Money Check"), 0);
}

} // namespace
} // namespace holdem::lobby::testing
