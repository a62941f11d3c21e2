// The autoplay's options: what each accepts and refuses.
#include "client/app/runtime/autoplay_options.h"

#include <gtest/gtest.h>

namespace holdem::app {
namespace {

// Passed as the fallback seed in these tests; it shows up in the options only when no
// --autoplay-seed is given.
constexpr std::uint64_t fresh = 77;

// No options together with an empty error means autoplay was not asked for; a refusal also gives
// no options but fills the error. The other arguments are present to show that they don't switch
// autoplay on by themselves.
TEST(AutoplayOptions, WithoutTheFlagThereIsNoAutoplay) {
    const auto result = autoplay_options_from({"--headless", "--hands", "5"}, fresh);
    EXPECT_FALSE(result.options);
    EXPECT_EQ(result.error, "");
}

TEST(AutoplayOptions, ValuesAndDefaults) {
    const auto defaults = autoplay_options_from({"--headless", "--autoplay"}, fresh);
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->mode, AutoplayMode::Cash);
    EXPECT_EQ(defaults.options->hands, 0);
    EXPECT_EQ(defaults.options->seats, 6);
    EXPECT_EQ(defaults.options->seed, fresh);
    EXPECT_EQ(defaults.options->time_scale, 1.0);
    EXPECT_EQ(defaults.options->report_file, "");

    // Mixes the "--name=value" and "--name value" forms. The seed is 2^64 - 1, the largest 64-bit
    // unsigned value, so parsing it through a signed type would fail here.
    const auto set =
        autoplay_options_from({"--autoplay=cash", "--hands=20", "--seats", "9", "--autoplay-seed",
                               "18446744073709551615", "--time-scale=4.5", "--report", "hands.jsonl"},
                              fresh);
    ASSERT_TRUE(set.options) << set.error;
    EXPECT_EQ(set.options->hands, 20);
    EXPECT_EQ(set.options->seats, 9);
    EXPECT_EQ(set.options->seed, 18446744073709551615u);
    EXPECT_EQ(set.options->time_scale, 4.5);
    EXPECT_EQ(set.options->report_file, "hands.jsonl");
}

TEST(AutoplayOptions, RefusedValuesNameTheOption) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error_starts;
    };
    // "3x" must be refused although it starts with a number, and "nan" although it compares false
    // against both ends of a range.
    const Case cases[] = {
        {{"--autoplay=tournament"}, "--autoplay: unknown mode"},
        {{"--autoplay", "--hands=-1"}, "--hands:"},
        {{"--autoplay", "--hands=ten"}, "--hands:"},
        {{"--autoplay", "--hands=3x"}, "--hands:"},
        {{"--autoplay", "--seats=7"}, "--seats:"},
        {{"--autoplay", "--autoplay-seed=-5"}, "--autoplay-seed:"},
        {{"--autoplay", "--time-scale=0.5"}, "--time-scale:"},
        {{"--autoplay", "--time-scale=21"}, "--time-scale:"},
        {{"--autoplay", "--time-scale=nan"}, "--time-scale:"},
        {{"--autoplay", "--report="}, "--report:"},
    };
    for (const Case& c : cases) {
        const auto result = autoplay_options_from(c.arguments, fresh);
        // In each row the refused argument comes last, so it labels the failure.
        SCOPED_TRACE(c.arguments.back());
        EXPECT_FALSE(result.options);
        EXPECT_TRUE(result.error.starts_with(c.error_starts)) << result.error;
    }
}

} // namespace
} // namespace holdem::app
