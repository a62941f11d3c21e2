/*
 * Checks the limits that parse_json puts on members per object, name length, string length and
 * nesting depth. Inputs are built from the limit constants, so the cases follow a change of limit,
 * and pairs at the bound and one past it catch an off-by-one error. The last test shows that
 * SocketDecoder applies the member limit to its payloads too.
 */
#include "common/sio/json_guard.h"
#include "common/sio/socket_packet.h"

#include <gtest/gtest.h>

#include <string>

namespace holdem::sio {
namespace {

std::string object_of(std::size_t members, const std::string& name_prefix = "m") {
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i)
        text += (i ? ",\"" : "\"") + name_prefix + std::to_string(i) + "\":0";
    return text + "}";
}

std::string quoted(std::size_t bytes) {
    return "\"" + std::string(bytes, 'x') + "\"";
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(JsonGuard, BoundsMembersNamesStringsAndDepthBeforeParsing) {
    struct Case {
        const char* what;
        std::string text;
        bool parsed;
    };
    const std::string long_name(max_json_name_bytes, 'n');
    // The member limit is counted for each object on its own, so two full objects side by side
    // pass. Repeated names still count, since max_json_members copies plus the last one make one
    // too many. String length is measured on the raw text: each \n takes two bytes, so half the
    // limit plus one of them is over it, although the decoded string would be much shorter.
    const Case cases[] = {
        {"members at the bound", object_of(max_json_members), true},
        {"one member over", object_of(max_json_members + 1), false},
        {"the bound holds per object",
         "[" + object_of(max_json_members) + "," + object_of(max_json_members) + "]", true},
        {"an inner object over the bound", "{\"a\":" + object_of(max_json_members + 1) + "}", false},
        {"duplicate names count as members", "{" + repeated("\"a\":0,", max_json_members) + "\"a\":0}",
         false},
        {"colons inside strings are no members", "{\"a\":\"" + std::string(2000, ':') + "\"}", true},
        {"many array elements", "[0" + repeated(",0", 100000) + "]", true},
        {"a name at the bound", "{\"" + long_name + "\":0}", true},
        {"a name one byte over", "{\"" + long_name + "n\":0}", false},
        {"a value may be longer than a name", "{\"a\":\"" + long_name + "n\"}", true},
        {"every name is bounded", "{\"a\":0,\"" + long_name + "n\":0}", false},
        {"a string at the bound", "[" + quoted(max_json_string_bytes) + "]", true},
        {"a string one byte over", "[" + quoted(max_json_string_bytes + 1) + "]", false},
        {"escapes count as written", "[\"" + repeated("\\n", max_json_string_bytes / 2 + 1) + "\"]", false},
        {"depth at the bound", std::string(max_json_depth, '[') + std::string(max_json_depth, ']'), true},
        {"one level deeper", std::string(max_json_depth + 1, '[') + std::string(max_json_depth + 1, ']'),
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_json(c.text).has_value(), c.parsed) << c.what;
}

TEST(JsonGuard, AConnectAuthObjectIsBoundedLikeAnEvent) {
    SocketDecoder decoder;
    // The leading 0 makes this a connect packet, whose auth object arrives before any session
    // exists.
    auto refused = decoder.add_text("0" + object_of(max_json_members + 1));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), CodecError::InvalidPayload);

    // A fresh decoder keeps the earlier failure from affecting this result.
    auto event = SocketDecoder().add_text("2[\"x\"," + object_of(max_json_members + 1) + "]");
    ASSERT_FALSE(event);
    EXPECT_EQ(event.error(), CodecError::InvalidPayload);

    auto accepted = SocketDecoder().add_text("0" + object_of(max_json_members));
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(accepted->has_value());
}

} // namespace
} // namespace holdem::sio
