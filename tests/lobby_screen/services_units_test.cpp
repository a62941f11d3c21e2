// The lobby services' readings of server texts, each a table of cases: notice bodies, mail dates,
// the hand-history answer, the delete list, the profile's progress and record, the language list.
#include "client/lobby/hand_log.h"
#include "client/lobby/mail_dates.h"
#include "client/lobby/messages_manager.h"
#include "client/lobby/notice_text.h"
#include "client/lobby/profile_info.h"
#include "client/lobby/setting_screen.h"

#include <gtest/gtest.h>

namespace holdem::lobby {
namespace {

// Tests the functions that turn server texts and numbers into what the lobby shows, without
// opening a lobby. Each test runs a table of inputs through one or two functions and names the
// failing case in its message. The hand-history functions build on one another: the preparation
// turns spaces into "^", and the detail lines are later split at that mark. Odd input gives an
// empty, clamped or default result instead of an error.
TEST(NoticeText, ParagraphsBecomeLinesAndPicturesGo) {
    struct Case {
        const char* what;
        const char* body;
        const char* shown;
    };
    // In a paragraph, the words follow the last ">" before the first slash, and the character just
    // before that slash is dropped. In "<span>Hello</span>" the dropped one is the "<" of the
    // closing tag, leaving "Hello"; in "Hello/World" it is the "o". A paragraph with nothing left,
    // such as a picture's, adds no line.
    const Case cases[] = {
        {"no paragraph: as it came", "Hello <b>all</b>", "Hello <b>all</b>"},
        {"a span in a paragraph", "<p><span>Hello</span></p>", "Hello\n"},
        {"two paragraphs and a picture",
         "<p><span>One</span></p><p><img src=\"a.png\"></p><p><span>Two</span></p>", "One\nTwo\n"},
        {"a plain paragraph shows what follows its last >", "<p>Claim every day</p>", "Claim every day\n"},
        {"white space after the last paragraph adds nothing", "<p><span>A</span></p>\r\n", "A\n"},
        {"a blank paragraph adds nothing", "<p><span> </span></p><p><span>B</span></p>", "B\n"},
        {"a piece opening with a slash reads nothing before it", "<p>a</p>/b</p>", "a\n"},
        {"a slash in the words ends them a letter early", "<p>Hello/World</p>", "Hell\n"},
        {"a closing tag alone", "<p></p>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTML_To_UnityText(c.body), c.shown) << c.what;
}

// The dates carry no year, so the sending is read in 2000 and the expiry in 2001 if its month is
// the earlier one, else in 2000 too. From 12-20 to 01-10 is 11 + 10 = 21 days, and four and a half
// hours less gives 20, as part days are dropped. A date that is short, misshapen or out of range
// gives no value, which callers must tell apart from 0 days.
TEST(MailDates, LifetimeInWholeDaysAcrossTheYear) {
    struct Case {
        const char* sent;
        const char* expires;
        std::optional<int> days;
    };
    const Case cases[] = {
        {"12-20 14:30", "01-10 14:30", 21},           // into 2001
        {"12-20 14:30", "01-10 10:00", 20},           // not yet the 21st whole day
        {"03-01 00:00", "03-31 00:00", 30},           // same year
        {"02-10 00:00", "02-29 00:00", 19},           // 2000 has a 29 February
        {"03-10 00:00", "02-29 00:00", std::nullopt}, // read in 2001, which has none
        {"12-20 14:30", "12-10 14:30", -10},          // expired before it was sent, as the dates say
        {"12-2", "01-10 14:30", std::nullopt},        {"12-20 14:30", "", std::nullopt},
        {"ab-20 14:30", "01-10 14:30", std::nullopt}, {"13-01 00:00", "01-10 14:30", std::nullopt},
        {"12-20 24:00", "01-10 14:30", std::nullopt}, {"12/20 14:30", "01-10 14:30", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lifetime_days(c.sent, c.expires), c.days) << c.sent << " -> " << c.expires;
}

// Unlike the lifetime, the display checks nothing: each part comes from its fixed place in the
// text, a missing part stays empty, and month 13 has no name.
TEST(MailDates, DateDisplayNamesTheMonth) {
    struct Case {
        const char* date;
        const char* shown;
    };
    const Case cases[] = {
        {"03-15 14:30", "Mar / 15  14 : 30"},
        {"12-01 09:05", "Dec / 01  09 : 05"},
        {"13-01 00:00", " / 01  00 : 00"},
        {"03", "Mar /    : "},
        {"", " /    : "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeFormat(c.date), c.shown) << c.date;
}

// One hand with four named players; the names are keyed by user number as text, while the winners
// are given as numbers.
Json hand_with_winners(Json winners) {
    return Json{{"Index", 7},
                {"UserName", {{"2", "Ann"}, {"5", "Bo"}, {"7", "Kim"}, {"9", "Cy"}}},
                {"WinnerIndex", std::move(winners)}};
}

// A lone winner may come as a bare number or as a list of one, and both read the same. Names join
// with " / ", but the third starts a new line: Ann / Bo, then Kim / Cy. No winners, or null, gives
// an empty text.
TEST(HandLog, WinnersPairUpWithABreakBeforeEveryThirdName) {
    struct Case {
        Json winners;
        const char* text;
    };
    const Case cases[] = {
        {Json(5), "Bo"},
        {Json::array({5}), "Bo"},
        {Json::array({2, 5, 7}), "Ann / Bo\nKim"},
        {Json::array({2, 5, 7, 9}), "Ann / Bo\nKim / Cy"},
        {Json::array(), ""},
        {Json(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winners_text(hand_with_winners(c.winners)), c.text) << c.winners.dump();
}

// Works on the parsed values and not on the raw answer, so punctuation inside a name can't break
// the structure. Spaces become "^", backslashes are dropped, and numbers pass through unchanged.
TEST(HandLog, ThePreparationMarksSpacesInEveryStringOnly) {
    const Json answer = Json::parse(R"({"LoadHoldemLog":{"retCode":1,"GameData":[{"Primary_key":3,"GameLog":{
        "Time":"2026-12-25 20:15:03","UserName":{"7":"Big Al","12":"C:\\x"},"Detail":["Kim RAISE 4000"],
        "Result":{"7":-4000}}}]}})");
    const Json prepared = prepare_hand_log_answer(answer);
    const Json& hand = prepared["LoadHoldemLog"]["GameData"][0]["GameLog"];
    EXPECT_EQ(hand["Time"], "2026-12-25^20:15:03");
    // A comma or colon in a name stays inside it, and so does the rest of the answer.
    EXPECT_EQ(hand["UserName"]["7"], "Big^Al");
    // The raw literal holds JSON's escaped backslash, so the name arrives with one backslash and
    // loses it here.
    EXPECT_EQ(hand["UserName"]["12"], "C:x");
    EXPECT_EQ(hand["Detail"][0], "Kim^RAISE^4000");
    EXPECT_EQ(hand["Result"]["7"], -4000);
    EXPECT_EQ(prepared["LoadHoldemLog"]["GameData"][0]["Primary_key"], 3);
}

// Lists whose cards can be shown beside the asker's, who is the hand's Index. A row needs two
// cards, so a folded player's empty list and a single card are both left out. As text "10" would
// sort before "9", so the keys have to be compared as numbers.
TEST(HandLog, ShownOpponentsInAscendingUserNumbers) {
    struct Case {
        const char* what;
        const char* cards;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"the lowest folded, two shown",
         R"({"3":[],"7":["H14","D14"],"12":["S2","S3"],"30":["C4","C5"]})",
         {"12", "30"}},
        {"numbers, not texts, in order",
         R"({"7":["H14","D14"],"10":["S2","S3"],"9":["C4","C5"]})",
         {"9", "10"}},
        {"the asker is never a row of its own", R"({"7":["H14","D14"]})", {}},
        {"one card is no shown hand", R"({"7":["H14","D14"],"8":["S2"]})", {}},
        {"everyone else folded", R"({"2":[],"7":["H14","D14"],"9":[]})", {}},
    };
    for (const Case& c : cases) {
        const Json hand{{"Index", 7}, {"UserHandCard", Json::parse(c.cards)}};
        EXPECT_EQ(shown_opponents(hand), c.rows) << c.what;
    }
}

// A line splits at its first "^" into a name and an action, and later marks become spaces:
// "Kim^RAISE^4000" gives "Kim" and " RAISE 4000". Lines that open with asterisks or with Winner
// stay whole. After the actions come the results, the asker's first, then two empty lines, then
// the others by ascending user number.
TEST(HandLog, DetailLinesSplitActionsAfterTheName) {
    const Json hand = Json::parse(R"({"Index":7,
        "UserName":{"7":"Kim","12":"Bob","30":"Cleo"},
        "Result":{"7":6000,"12":-4000,"30":0},
        "WinnerIndex":7,
        "Detail":["Blinds^1000/2000","******^Flop^C2^D7^H9^******","Flop^4^cards","Kim^RAISE^4000",
                  "Winner^Kim^13000","END","FOLD","x"]})");
    const std::vector<std::string> expected{
        "Blinds",
        " 1000/2000",
        "****** Flop C2 D7 H9 ******",
        "Flop",
        " 4 cards",
        "Kim",
        " RAISE 4000",
        "Winner Kim 13000",
        "END",
        "FOLD", // no "^": one line
        "x",
        "Kim",
        "+6000",
        "",
        "",
        "Bob",
        "-4000",
        "Cleo",
        "0",
    };
    EXPECT_EQ(detail_lines(hand), expected);
}

// Zero is a case of its own, with neither a sign nor a winning or losing look, so the text and the
// colour have to agree on it.
TEST(HandLog, ResultsSignedAndColouredBySign) {
    struct Case {
        std::int64_t result;
        const char* text;
        ResultLook look;
    };
    for (const Case c : {Case{0, "0", ResultLook::Even}, Case{1500, "+1500", ResultLook::Won},
                         Case{-1500, "-1500", ResultLook::Lost}}) {
        EXPECT_EQ(signed_result(c.result), c.text);
        EXPECT_EQ(look_of(c.result), c.look);
    }
}

// Only mail with Toggle set to true is listed; a missing Toggle counts as unticked. Each number
// has a space before it and commas stand between them, so one mail gives " 9", and nothing ticked
// gives an empty text.
TEST(MailBox, TheDeleteListOfTheTickedMail) {
    struct Case {
        const char* messages;
        const char* list;
    };
    const Case cases[] = {
        {R"([{"Message_Num":12,"Toggle":true},{"Message_Num":13},{"Message_Num":15,"Toggle":true}])",
         " 12, 15"},
        {R"([{"Message_Num":12,"Toggle":false},{"Message_Num":13}])", ""},
        {R"([{"Message_Num":9,"Toggle":true}])", " 9"},
        {"[]", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Messages_Manager::delete_list(Json::parse(c.messages)), c.list) << c.messages;
}

// The result always stays within 0..1, so the bar can use it directly. With the span reversed,
// (100 - 4000) / (3000 - 4000) = 3.9 is held at 1.
TEST(Profile, ProgressWithinTheLevel) {
    struct Case {
        double point, prev, required;
        double r;
    };
    const Case cases[] = {
        {3400, 3000, 4000, 0.4}, {3000, 3000, 4000, 0}, {5000, 3000, 4000, 1}, // past the level: full
        {2000, 3000, 4000, 0},                                                 // below it: empty
        {3000, 3000, 3000, 0}, // a level with no span (a division by zero)
        {100, 4000, 3000, 1},  // a span the wrong way round stays in 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Info::progress(c.point, c.prev, c.required), c.r, 1e-9)
            << c.point << " in " << c.prev << ".." << c.required;
}

// The share is cut to a whole percent, not rounded: 2 of 3 is 66.67 and shows as 66. With no games
// played it shows 0 instead of dividing by zero.
TEST(Profile, RecordWithTheShareOfWins) {
    struct Case {
        int wins, losses;
        const char* text;
    };
    const Case cases[] = {
        {30, 10, "30 W   /   10 L      75 %"}, {0, 10, "0 W   /   10 L      0 %"},
        {0, 0, "0 W   /   0 L      0 %"},      {2, 1, "2 W   /   1 L      66 %"},
        {5, 0, "5 W   /   0 L      100 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Info::record_text(c.wins, c.losses), c.text);
}

// The two functions are inverses for entries 0 to 2. Outside them both fall back to the first
// entry: entries 5 and -1 give language 10, and language 99 gives entry 0.
TEST(Settings, TheLanguageListStoresThePlatformsNumbers) {
    struct Case {
        int entry;
        int language;
    };
    for (const Case c : {Case{0, 10}, Case{1, 6}, Case{2, 23}, Case{5, 10}, Case{-1, 10}})
        EXPECT_EQ(SettingScreen::language_of_entry(c.entry), c.language) << c.entry;
    for (const Case c : {Case{0, 10}, Case{1, 6}, Case{2, 23}, Case{0, 99}})
        EXPECT_EQ(SettingScreen::entry_of_language(c.language), c.entry) << c.language;
}

} // namespace
} // namespace holdem::lobby
