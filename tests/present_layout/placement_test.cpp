/*
 * Places and scales scene nodes against a fake screen and compares the results with values worked
 * out by hand. The early tests ask UI_Manager::place for a position and an optional scale without
 * any node; later ones attach components to nodes and drive them by frame ticks, ReSetting or a
 * direct update. The fake device reaches the components through the Screen singleton, so a test
 * sets its size or DPI before the step that reads it. The last test builds the same components
 * from a JSON template.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"
#include "client/core/testing/fake_device.h"
#include "client/present/layout/dpi.h"
#include "client/present/layout/room_info_depth.h"
#include "client/present/layout/screen.h"
#include "client/present/layout/ui_manager.h"
#include "client/present/layout/view_port_fixed.h"

#include <gtest/gtest.h>

namespace holdem::present {
namespace {

using core::Center_Type;
using core::Ratio_Type;
using core::ScaleXY_Type;
using core::Vec2;
using core::Vec3;

class Placement : public ::testing::Test {
protected:
    // Screen holds a pointer to the fixture's device. The destructor body runs before the members
    // are destroyed, so the pointer is cleared while the device is still alive.
    Placement() { Screen::instance().set_device(&device); }
    ~Placement() override { Screen::instance().set_device(nullptr); }

    core::testing::FakeDevice device;
    core::FrameLoop loop;
};

TEST_F(Placement, HalfRatiosSitAtTheCentreWhateverTheArea) {
    UI_Manager manager;
    manager.Size_Resolution = false;
    for (Vec2 area : {Vec2{1920, 1080}, Vec2{777, 333}, Vec2{1, 5000}}) {
        // Both ratios are left at their default of 0.5, so the incoming x and y of 12 and 34 are
        // replaced by 0 whatever the area, while z stays 7. With Size_Resolution off the result
        // carries no scale.
        const auto placed = manager.place(area, {12, 34, 7}, {1, 1, 1});
        EXPECT_EQ(placed.position, (Vec3{0, 0, 7})) << "depth is kept";
        EXPECT_FALSE(placed.scale);
    }
}

TEST_F(Placement, RatiosPlaceRelativeToTheAreaCentre) {
    UI_Manager manager;
    manager.Size_Resolution = false;
    manager.Width_Ratio = 0.25;
    manager.Height_Ratio = 1;
    // Each axis is (ratio - 0.5) times the area: (0.25 - 0.5) * 800 = -200 and (1 - 0.5) * 600 =
    // 300.
    EXPECT_EQ(manager.place({800, 600}, {}, {1, 1, 1}).position, (Vec3{-200, 300, 0}));
}

struct ScaleCase {
    const char* name;
    ScaleXY_Type type;
    Center_Type center;
    Vec2 area;
    Vec3 position;
    Vec3 scale;
};

class Scaling : public Placement, public ::testing::WithParamInterface<ScaleCase> {};

// Design resolution 1080 x 1920, element at the centre with its own scale 2 x 3.
TEST_P(Scaling, FollowsTheRule) {
    const ScaleCase& c = GetParam();
    UI_Manager manager;
    manager.Current_Resolution = {1080, 1920};
    manager.ScaleXY_Resolution = c.type;
    manager.CenterPosition = c.center;
    // The element's own scale is multiplied by the factors of the rule. Default uses both: 2 * 1.5
    // = 3 and 3 * 1.21875 = 3.65625, with no shift. X_Standard on the taller screen leaves y at 3,
    // so the height factor is not applied; the extra height shows up as a shift of d instead, down
    // for Up, none for Center and up for the remaining types. Y_Standard does the same along x,
    // negative for Left.
    const auto placed = manager.place(c.area, {}, {2, 3, 1});
    EXPECT_NEAR(placed.position.x, c.position.x, 1e-9);
    EXPECT_NEAR(placed.position.y, c.position.y, 1e-9);
    // The scale is optional and is dereferenced below, so its absence has to end the test here.
    ASSERT_TRUE(placed.scale);
    EXPECT_NEAR(placed.scale->x, c.scale.x, 1e-9);
    EXPECT_NEAR(placed.scale->y, c.scale.y, 1e-9);
    EXPECT_EQ(placed.scale->z, 1);
}

// A screen taller than the design (1080 x 2340): sx = 1, sy = 1.21875, d = 0.21875 * 1920 / 2 = 210.
// A screen wider than the design (1620 x 1920): sx = 1.5, sy = 1, d = 0.5 * 1080 / 2 = 270.
INSTANTIATE_TEST_SUITE_P(Types, Scaling,
                         ::testing::Values(ScaleCase{"x_standard_up",
                                                     ScaleXY_Type::X_Standard,
                                                     Center_Type::Up,
                                                     {1080, 2340},
                                                     {0, -210, 0},
                                                     {2, 3, 1}},
                                           ScaleCase{"x_standard_centre",
                                                     ScaleXY_Type::X_Standard,
                                                     Center_Type::Center,
                                                     {1080, 2340},
                                                     {0, 0, 0},
                                                     {2, 3, 1}},
                                           ScaleCase{"x_standard_down",
                                                     ScaleXY_Type::X_Standard,
                                                     Center_Type::Down,
                                                     {1080, 2340},
                                                     {0, 210, 0},
                                                     {2, 3, 1}},
                                           ScaleCase{"x_standard_left_counts_as_other",
                                                     ScaleXY_Type::X_Standard,
                                                     Center_Type::Left,
                                                     {1080, 2340},
                                                     {0, 210, 0},
                                                     {2, 3, 1}},
                                           ScaleCase{"y_standard_left",
                                                     ScaleXY_Type::Y_Standard,
                                                     Center_Type::Left,
                                                     {1620, 1920},
                                                     {-270, 0, 0},
                                                     {2, 3, 1}},
                                           ScaleCase{"y_standard_right",
                                                     ScaleXY_Type::Y_Standard,
                                                     Center_Type::Right,
                                                     {1620, 1920},
                                                     {270, 0, 0},
                                                     {2, 3, 1}},
                                           ScaleCase{"y_standard_up_counts_as_other",
                                                     ScaleXY_Type::Y_Standard,
                                                     Center_Type::Up,
                                                     {1620, 1920},
                                                     {270, 0, 0},
                                                     {2, 3, 1}},
                                           ScaleCase{"default_each_axis_its_own",
                                                     ScaleXY_Type::Default,
                                                     Center_Type::Up,
                                                     {1620, 2340},
                                                     {0, 0, 0},
                                                     {3, 3.65625, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Placement, TargetScaleIsCapturedOnceSoReSettingDoesNotCompound) {
    // The scale of 0.5 becomes 1, a factor of 2. Had ReSetting started from the current scale, two
    // more calls would give 2 and then 4; starting from the captured Target_Scale of 0.5 it gives
    // 1 each time.
    device.screen = {3840, 2160};
    core::Node element("Element");
    element.set_scale({0.5, 0.5, 1});
    auto& manager = element.add<UI_Manager>();
    loop.tick(0.016);
    EXPECT_EQ(element.scale(), (Vec3{1, 1, 1}));
    manager.ReSetting();
    manager.ReSetting();
    EXPECT_EQ(element.scale(), (Vec3{1, 1, 1}));
    ASSERT_TRUE(manager.Target_Scale);
    EXPECT_EQ(*manager.Target_Scale, (Vec3{0.5, 0.5, 1}));
}

TEST_F(Placement, PlacedOnceUnlessPreviewing) {
    device.screen = {1000, 1000};
    core::Node parent("Parent");
    // The parent is 400 wide, so a ratio of 1 puts the element at (1 - 0.5) * 400 = 200. The
    // 1000-wide screen would give 500, which shows that the parent's size is the one used.
    parent.set_size({400, 200});
    core::Node& element = parent.add_child("Element");
    auto& manager = element.add<UI_Manager>();
    manager.Size_Resolution = false;
    manager.RatioType = Ratio_Type::Parent;
    manager.Width_Ratio = 1;
    loop.tick(0.016);
    EXPECT_EQ(element.position(), (Vec3{200, 0, 0}));
    // Moves the element away by hand, so that the next tick shows whether the manager places it
    // again.
    element.set_position({5, 5, 0});
    loop.tick(0.016);
    EXPECT_EQ(element.position(), (Vec3{5, 5, 0})) << "placed when first shown only";
    manager.PreView = true;
    loop.tick(0.016);
    EXPECT_EQ(element.position(), (Vec3{200, 0, 0})) << "re-applied every frame while previewing";
}

TEST_F(Placement, ReferenceAreas) {
    device.screen = {1000, 500};
    core::Node root("Canvas");
    root.set_size({2000, 1000});
    core::Node& parent = root.add_child("Parent");
    parent.set_size({100, 50});
    core::Node& element = parent.add_child("Element");
    auto& manager = element.add<UI_Manager>();
    manager.Size_Resolution = false;
    manager.Width_Ratio = 1;
    manager.Height_Ratio = 1;
    // The three areas differ in size, so a mix-up of types shows. A ratio of 1 gives half the
    // area: 500 x 250 for the 1000 x 500 screen, 1000 x 500 for the root and 50 x 25 for the
    // direct parent.
    for (auto [type, expected] :
         {std::pair{Ratio_Type::Resolution, Vec3{500, 250, 0}},
          std::pair{Ratio_Type::Root, Vec3{1000, 500, 0}}, std::pair{Ratio_Type::Parent, Vec3{50, 25, 0}}}) {
        manager.RatioType = type;
        // Applies the new RatioType at once; no tick is needed.
        manager.ReSetting();
        EXPECT_EQ(element.position(), expected) << static_cast<int>(type);
    }
}

TEST_F(Placement, DragThresholdIsTruncatedPixelsOfHalfACentimetre) {
    // Half a centimetre is 0.5 / 2.54 inches. At 96 DPI that is 18.9 pixels, cut to 18; at 160 it
    // is 31.5, cut to 31; at 326 it is 64.2, cut to 64. A DPI of 0 gives a threshold of 0.
    for (auto [dpi, pixels] :
         {std::pair{96.0, 18}, std::pair{160.0, 31}, std::pair{326.0, 64}, std::pair{0.0, 0}}) {
        device.dpi_value = dpi;
        DPI threshold;
        threshold.SetDragThreshold();
        EXPECT_EQ(Screen::instance().drag_threshold(), pixels) << dpi;
    }
    // 2.54 centimetres are one inch, so the result equals the DPI.
    EXPECT_EQ(pixels_for_centimetres(2.54, 100), 100);
}

TEST_F(Placement, CardStripSizedOneFrameAfterItIsShown) {
    device.screen = {1080, 1920};
    core::Node root("Root");
    root.set_scale({0.5, 0.5, 1});
    core::Node& strip = root.add_child("Strip");
    strip.set_size({10, 10});
    strip.set_active(false);
    auto& fixed = strip.add<ViewPortFixed>();
    fixed.Root = root.ref();
    fixed.Content_spacing_x = 15;
    // Called by hand while the strip is still inactive. The ticks then show the order: hidden, no
    // change; first active frame, still no change; the frame after that, the new size.
    fixed.awake();
    loop.tick(0.016);
    EXPECT_EQ(strip.size(), (Vec2{10, 10})) << "hidden: not yet";
    strip.set_active(true);
    loop.tick(0.016);
    EXPECT_EQ(strip.size(), (Vec2{10, 10})) << "first shown this frame";
    loop.tick(0.016);
    // The width equals (1080 + 15) / 0.5 = 2190: the screen width plus the spacing, divided by the
    // root's scale.
    EXPECT_EQ(strip.size(), (Vec2{2190, 400}));
}

TEST_F(Placement, RoomInfoRecedesAsItMovesUp) {
    core::Node element("RoomInfo");
    element.set_position({0, 100, 5});
    auto& perspective = element.add<RoomInfoPerspective>();
    // The first tick changes nothing, so the starting y of 100 and depth of 5 are the reference
    // for the moves below.
    loop.tick(0.016);
    EXPECT_EQ(element.position().z, 5);
    element.set_position({0, 160, 5});
    loop.tick(0.016);
    // Depth follows height one to one: y rose by 60, from 100 to 160, so z goes from 5 to 65.
    EXPECT_EQ(element.position().z, 65);
    element.set_position({0, 40, 65});
    // Runs the component directly, without a frame. At y = 40 the element is 60 below its start,
    // so z is 5 - 60 = -55; a depth may become negative.
    perspective.update();
    EXPECT_EQ(element.position().z, -55);
}

} // namespace
} // namespace holdem::present

#include "client/core/scene/scene_file.h"
#include "client/present/layout/layout_components.h"

namespace holdem::present {
namespace {

TEST(LayoutComponents, UIManagerReadsAndWritesItsMembersByName) {
    // Registers the layout components before the template below refers to them by type name.
    register_layout_components();
    const auto parsed = core::parse_template(R"({"name": "Badge", "components": [
        {"type": "UI_Manager", "ScaleXY_Resolution": "Y_Standard", "CenterPosition": "Left",
         "RatioType": "Parent", "Current_Resolution": [1080, 1920], "Width_Ratio": 0.25, "PreView": true},
        {"type": "DPI", "dragThresholdCM": 0.75}]})");
    // Stops with the parser's message on failure, before the root is dereferenced.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto* manager = parsed.root->get<UI_Manager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->ScaleXY_Resolution, ScaleXY_Type::Y_Standard);
    EXPECT_EQ(manager->CenterPosition, Center_Type::Left);
    EXPECT_EQ(manager->RatioType, Ratio_Type::Parent);
    EXPECT_EQ(manager->Current_Resolution, (Vec2{1080, 1920}));
    EXPECT_EQ(manager->Width_Ratio, 0.25);
    // Height_Ratio is not in the JSON, so it keeps its default of 0.5.
    EXPECT_EQ(manager->Height_Ratio, 0.5);
    EXPECT_TRUE(manager->PreView);
    ASSERT_TRUE(parsed.root->get<DPI>());
    EXPECT_EQ(parsed.root->get<DPI>()->dragThresholdCM, 0.75);

    const auto written = core::node_to_json(*parsed.root);
    // Enumerations are written by name, not as numbers. Index 0 relies on the components being
    // written in the order they were read, UI_Manager before DPI.
    EXPECT_EQ(written["components"][0]["CenterPosition"], "Left");
    // A copy made from a template must carry the values that were read, not the defaults of a new
    // component.
    const auto copy = parsed.root->instantiate();
    EXPECT_EQ(copy->get<UI_Manager>()->RatioType, Ratio_Type::Parent) << "templates copy their placement";
}

} // namespace
} // namespace holdem::present
