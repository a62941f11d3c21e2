/*
 * Pins down how loosely typed JSON is read as text, numbers and booleans. The readers take either
 * a value or an object with a member name, and they answer with empty text, zero or false when the
 * member is missing or can't be converted. Callers therefore can't tell a missing number from a
 * real zero.
 */
#include "common/json_text.h"

#include <gtest/gtest.h>

namespace holdem {
namespace {

TEST(JsonText, TextFormDropsEveryQuote) {
    struct Case {
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {R"("Fail")", "Fail"},
        {R"("say \"hi\"")", "say hi"}, // no quote survives, not even inside a string
        {"12345", "12345"},
        {"-7", "-7"},
        {"true", "true"},
        {"null", "null"},
        {R"({"a":1,"b":"x"})", "{a:1,b:x}"},
        {R"([1,"S14",[2]])", "[1,S14,[2]]"},
        {R"({"z":1,"a":2})", "{z:1,a:2}"}, // member order kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(json_text(Json::parse(c.json)), c.text) << c.json;
}

// A member that holds null gives the text "null", while an absent member gives "". Asking a
// non-object for a member counts as absent.
TEST(JsonText, MemberTextOfMissingMemberIsEmpty) {
    Json object = Json::parse(R"({"Result":"FOLD","n":null})");
    EXPECT_EQ(json_text(object, "Result"), "FOLD");
    EXPECT_EQ(json_text(object, "n"), "null");
    EXPECT_EQ(json_text(object, "missing"), "");
    EXPECT_EQ(json_text(Json::array({1}), "Result"), "");
}

TEST(JsonText, NumericReadsConvertOrReadZero) {
    Json object = Json::parse(R"({
        "int": 42, "neg": -3, "frac": 12.9, "text": "17", "textfrac": " 2.5 ", "word": "abc",
        "yes": true, "big": 5000000000, "obj": {"a": 1}, "empty": "", "nul": null
    })");
    EXPECT_EQ(json_int(object, "int"), 42);
    EXPECT_EQ(json_int(object, "neg"), -3);
    // Fractions are cut off and not rounded, so 12.9 gives 12.
    EXPECT_EQ(json_int(object, "frac"), 12);
    EXPECT_EQ(json_int(object, "text"), 17);
    // The text is trimmed, read as 2.5 and then cut to 2, so text holding a fraction does not fail
    // as an integer.
    EXPECT_EQ(json_int(object, "textfrac"), 2);
    EXPECT_EQ(json_int(object, "word"), 0);
    EXPECT_EQ(json_int(object, "yes"), 1);
    // 5000000000 exceeds the 32-bit maximum of 2147483647. The result is 0, not a wrapped or
    // clamped number, and json_long reads the same member in full.
    EXPECT_EQ(json_int(object, "big"), 0) << "out of int range";
    EXPECT_EQ(json_long(object, "big"), 5000000000);
    EXPECT_EQ(json_int(object, "obj"), 0);
    EXPECT_EQ(json_int(object, "empty"), 0);
    EXPECT_EQ(json_int(object, "nul"), 0);
    EXPECT_EQ(json_int(object, "missing"), 0);
    EXPECT_EQ(json_long(object, "missing"), 0);
    EXPECT_DOUBLE_EQ(json_double(object, "frac"), 12.9);
    EXPECT_DOUBLE_EQ(json_double(object, "textfrac"), 2.5);
    EXPECT_FLOAT_EQ(json_float(object, "frac"), 12.9f);
    EXPECT_EQ(json_double(object, "word"), 0.0);
    EXPECT_EQ(json_float(object, "missing"), 0.0f);
    EXPECT_EQ(json_int(Json::parse("[1]"), "int"), 0);
}

// Text around a number or "true" loses spaces, tabs and line ends, and nothing else.
TEST(JsonText, TextReadsIgnoreBlanksAndLineEndsOnly) {
    EXPECT_EQ(json_int(Json("\r\n 17\t")), 17);
    EXPECT_DOUBLE_EQ(json_double(Json("\t2.5\r\n")), 2.5);
    EXPECT_TRUE(json_bool(Json(" true\r\n")));
    // A form feed or vertical tab is not trimmed, so the whole text fails to convert. A trim based
    // on isspace would accept both and break these three checks.
    EXPECT_EQ(json_int(Json("\f17")), 0);
    EXPECT_EQ(json_double(Json("2.5\v")), 0.0);
    EXPECT_FALSE(json_bool(Json("true\f")));
}

// A double can't hold 9007199254740993, which is 2^53 + 1, and would turn it into
// 9007199254740992. Both the number and the text form therefore have to be read as integers,
// without passing through a double.
TEST(JsonText, LongKeepsMoneyAboveTwoToTheFiftyThree) {
    Json object = Json::parse(R"({"m": 9007199254740993, "s": "9007199254740993"})");
    EXPECT_EQ(json_long(object, "m"), 9007199254740993);
    EXPECT_EQ(json_long(object, "s"), 9007199254740993);
}

TEST(JsonText, BooleanReads) {
    Json object = Json::parse(R"({"t": true, "f": false, "one": 1, "zero": 0, "text": "True", "no": "yes"})");
    EXPECT_TRUE(json_bool(object, "t"));
    EXPECT_FALSE(json_bool(object, "f"));
    EXPECT_TRUE(json_bool(object, "one"));
    EXPECT_FALSE(json_bool(object, "zero"));
    // The text "True" is accepted despite its capital letter, but "yes" reads false, so text is
    // not true merely for being non-empty.
    EXPECT_TRUE(json_bool(object, "text"));
    EXPECT_FALSE(json_bool(object, "no"));
    EXPECT_FALSE(json_bool(object, "missing"));
}

} // namespace
} // namespace holdem
