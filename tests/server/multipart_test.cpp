/*
 * Passes literal header values and raw bodies to the multipart functions and checks what comes
 * back. multipart_boundary takes the boundary out of a Content-Type value, parse_multipart uses
 * such a boundary to split a body into named fields, and form_value looks one field up by name.
 * Malformed or oversized input yields an empty result, not a partial list.
 */
#include "server/web/multipart.h"

#include <gtest/gtest.h>

namespace holdem::server {
namespace {

TEST(Multipart, BoundaryFromContentType) {
    EXPECT_EQ(multipart_boundary("multipart/form-data; boundary=abc"), "abc");
    EXPECT_EQ(multipart_boundary("Multipart/Form-Data; charset=utf-8; boundary=\"a b\""), "a b");
    EXPECT_FALSE(multipart_boundary("application/x-www-form-urlencoded"));
    EXPECT_FALSE(multipart_boundary("multipart/form-data"));
    // 71 characters is one more than a multipart boundary may have.
    EXPECT_FALSE(multipart_boundary("multipart/form-data; boundary=" + std::string(71, 'x')));
}

TEST(Multipart, ParsesFieldsInOrder) {
    // The body opens with text before the first delimiter, which must be skipped, and its second
    // value contains a line break followed by two dashes.
    std::string body =
        "preamble\r\n--B\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\na@b.c\r\n"
        "--B\r\nContent-Disposition: form-data; name=\"password\"\r\nContent-Type: text/plain\r\n\r\n"
        "p\r\n--x\r\n--B\r\nContent-Disposition: form-data; name=\"empty\"\r\n\r\n\r\n--B--\r\n";
    auto fields = parse_multipart(body, "B");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 3u);
    EXPECT_EQ((*fields)[0].name, "email");
    EXPECT_EQ((*fields)[0].value, "a@b.c");
    EXPECT_EQ((*fields)[1].value, "p\r\n--x")
        << "a line that only starts like the boundary stays in the value";
    // A field sent empty yields an empty string, while an absent one yields no value, so callers
    // can tell the two apart.
    EXPECT_EQ(form_value(*fields, "empty"), "");
    EXPECT_FALSE(form_value(*fields, "missing"));
}

TEST(Multipart, RefusesMalformedBodies) {
    const struct {
        const char* why;
        std::string body;
    } cases[] = {
        {"no delimiter", "hello"},
        {"no closing delimiter", "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nvalue"},
        {"part without a name", "--B\r\nContent-Disposition: form-data\r\n\r\nv\r\n--B--"},
        {"headers never end", "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n"},
        {"garbage after the delimiter", "--Bxx\r\n"},
        {"header line without a colon", "--B\r\nnonsense\r\n\r\nv\r\n--B--"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parse_multipart(c.body, "B")) << c.why;
}

TEST(Multipart, EnforcesLimits) {
    std::string body;
    for (int i = 0; i < 3; ++i)
        body += "--B\r\nContent-Disposition: form-data; name=\"f" + std::to_string(i) + "\"\r\n\r\n12345\r\n";
    body += "--B--";
    // Three fields of five bytes fit {3, 5} exactly; one field or one byte less in the limits
    // refuses the whole body.
    EXPECT_TRUE(parse_multipart(body, "B", {3, 5}));
    EXPECT_FALSE(parse_multipart(body, "B", {2, 5}));
    EXPECT_FALSE(parse_multipart(body, "B", {3, 4}));
}

} // namespace
} // namespace holdem::server
