#include "common/possession.h"

#include <gtest/gtest.h>

namespace holdem {
namespace {

TEST(Possession, OneEntryPerCharacterAndShortListsOwnNothingPastTheirEnd) {
    OwnedCharacters owned;
    owned.set(0).set(3);
    EXPECT_EQ(possession_text(owned), "1,0,0,1,0,0,0,0,0,0,0,0");
    EXPECT_EQ(parse_possession(possession_text(owned)), owned);

    struct Case {
        std::string_view text;
        unsigned long owned;
    };
    const Case cases[] = {
        {"", 0},
        {"0,1,1", 0b110}, // entries past the end: not owned
        {"1", 0b1},
        {"1,x,1", 0b101},                       // anything but "1" is not owned
        {"1,1,1,1,1,1,1,1,1,1,1,1,1,1", 0xfff}, // extra entries ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_possession(c.text).to_ulong(), c.owned) << c.text;
}

} // namespace
} // namespace holdem
