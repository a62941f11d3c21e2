/*
 * Checks where a fixed 16:9 or 9:16 picture sits on a screen and how the device orientation is set
 * for a layout. The viewport part feeds a layout and a screen size to fixed_aspect_viewport and
 * compares the normalised rectangle, or its absence, with the expected one. The orientation part
 * runs ResolutionController against a fake device and reads back what that device was told,
 * including the order of the calls.
 */
#include "client/core/testing/fake_device.h"
#include "client/present/layout/resolution_controller.h"
#include "client/present/layout/viewport.h"

#include <gtest/gtest.h>

namespace holdem::present {
namespace {

struct ViewportCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the list and made
    // of letters, digits and underscores.
    const char* name;
    LayoutMode layout;
    core::ScreenSize screen;
    ViewportRect expected;
};

class FixedAspect : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(FixedAspect, BarsGoOnTheSpareSides) {
    const ViewportCase& c = GetParam();
    const auto rect = fixed_aspect_viewport(c.layout, c.screen);
    // The result may be empty, so the test stops here rather than dereference it below.
    ASSERT_TRUE(rect);
    // The expected fractions are rounded to seven decimals, hence a tolerance instead of equality.
    EXPECT_NEAR(rect->x, c.expected.x, 1e-6);
    EXPECT_NEAR(rect->y, c.expected.y, 1e-6);
    EXPECT_NEAR(rect->width, c.expected.width, 1e-6);
    EXPECT_NEAR(rect->height, c.expected.height, 1e-6);
}

// Sizes are fractions of the screen and the bars split the spare part evenly. For 1024x768 a
// full-width 16:9 picture is 576 high, 576 / 768 = 0.75, which leaves 0.125 above and below. For
// 2000x1000 the height is the limit: the width is 1777.8 / 2000 = 0.8889, with 0.0556 on either
// side.
INSTANTIATE_TEST_SUITE_P(
    Screens, FixedAspect,
    ::testing::Values(
        ViewportCase{"exact_16_9", LayoutMode::Horizontal, {1920, 1080}, {0, 0, 1, 1}},
        ViewportCase{"four_by_three", LayoutMode::Horizontal, {1024, 768}, {0, 0.125, 1, 0.75}},
        ViewportCase{"two_by_one", LayoutMode::Horizontal, {2000, 1000}, {0.0555556, 0, 0.8888889, 1}},
        ViewportCase{"exact_9_16", LayoutMode::Vertical, {1080, 1920}, {0, 0, 1, 1}},
        // 9:19.5 phone: taller than 9:16, bars above and below.
        ViewportCase{"tall_phone", LayoutMode::Vertical, {1080, 2340}, {0, 0.0897436, 1, 0.8205128}},
        // 3:4 tablet held upright: wider than 9:16, bars left and right.
        ViewportCase{"upright_tablet", LayoutMode::Vertical, {1536, 2048}, {0.125, 0, 0.75, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedAspectWait, NothingUntilTheScreenHasTurned) {
    EXPECT_FALSE(fixed_aspect_viewport(LayoutMode::Vertical, {1920, 1080}));
    EXPECT_FALSE(fixed_aspect_viewport(LayoutMode::Horizontal, {1080, 1920}));
    EXPECT_FALSE(fixed_aspect_viewport(LayoutMode::Vertical, {1000, 1000})) << "square is neither";
    EXPECT_TRUE(fixed_aspect_viewport(LayoutMode::Vertical, {1080, 1920}));
}

TEST(FixedAspectWait, KeepsTheUntouchedSidesOfTheCurrentRect) {
    // This screen needs bars above and below, so the height becomes 0.75 while x and width keep
    // the 0.2 and 0.5 passed in, not 0 and 1.
    const auto rect = fixed_aspect_viewport(LayoutMode::Horizontal, {1024, 768}, {0.2, 0.3, 0.5, 0.6});
    ASSERT_TRUE(rect);
    EXPECT_DOUBLE_EQ(rect->x, 0.2);
    EXPECT_DOUBLE_EQ(rect->width, 0.5);
    EXPECT_DOUBLE_EQ(rect->height, 0.75);
}

TEST(Orientation, VerticalIsPortraitAndNothingElse) {
    core::testing::FakeDevice device;
    device.auto_rotation = {true, true, false, false};
    ResolutionController::SetOriantation(device, LayoutMode::Vertical);
    EXPECT_EQ(device.orientation, core::ScreenOrientation::Portrait);
    EXPECT_TRUE(device.auto_rotation.portrait) << "auto-rotation is left as it was";
}

TEST(Orientation, HorizontalEndsInAutoRotationBetweenLandscapesOnly) {
    for (auto held : {core::DeviceOrientation::LandscapeRight, core::DeviceOrientation::Portrait}) {
        core::testing::FakeDevice device;
        device.held = held;
        // Starts from the opposite of the expected flags, so the four checks below can't pass on
        // values that were simply left alone.
        device.auto_rotation = {true, true, false, false};
        ResolutionController::SetOriantation(device, LayoutMode::Horizontal);
        EXPECT_EQ(device.orientation, core::ScreenOrientation::AutoRotation);
        EXPECT_FALSE(device.auto_rotation.portrait);
        EXPECT_FALSE(device.auto_rotation.portrait_upside_down);
        EXPECT_TRUE(device.auto_rotation.landscape_left);
        EXPECT_TRUE(device.auto_rotation.landscape_right);
    }
}

// The landscape side is chosen before auto-rotation takes over: a device that records every
// orientation it was given shows it.
class RecordingDevice : public core::testing::FakeDevice {
public:
    // Forwards to the base as well, so the fake still ends up holding the last orientation given.
    void set_screen_orientation(core::ScreenOrientation value) override {
        given.push_back(value);
        FakeDevice::set_screen_orientation(value);
    }
    std::vector<core::ScreenOrientation> given;
};

TEST(Orientation, HorizontalTurnsToTheSideTheDeviceIsHeld) {
    RecordingDevice right;
    right.held = core::DeviceOrientation::LandscapeRight;
    ResolutionController::SetOriantation(right, LayoutMode::Horizontal);
    ASSERT_FALSE(right.given.empty());
    // The call ends in AutoRotation whichever way the device is held, so only the first recorded
    // value tells the chosen side.
    EXPECT_EQ(right.given.front(), core::ScreenOrientation::LandscapeRight);

    RecordingDevice other;
    // Lying flat gives no landscape side, and LandscapeLeft is then the fallback.
    other.held = core::DeviceOrientation::FaceUp;
    ResolutionController::SetOriantation(other, LayoutMode::Horizontal);
    ASSERT_FALSE(other.given.empty());
    EXPECT_EQ(other.given.front(), core::ScreenOrientation::LandscapeLeft);
}

} // namespace
} // namespace holdem::present
