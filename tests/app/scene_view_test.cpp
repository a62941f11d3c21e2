/*
 * Checks SceneView from both ends: where nodes are drawn and in what order, and which node a
 * pointer reaches. The fixture loads the login scene, and refresh() turns its nodes into the draw
 * list that painting and the tests read, so a test that changes a node refreshes before looking.
 * last_repaint() tells which area the latest refresh found changed. The later tests paint into an
 * image to check dimmed buttons and card meshes, and inspect the draw list for skeleton pictures.
 */
#include "client/app/qt/scene_view.h"
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/scene_manager.h"
#include "tests/app/gui_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace holdem::app {
namespace {

// The vertical login scene drawn into a 540 x 960 window: design units are halved.
class Drawing : public ::testing::Test {
protected:
    Drawing() {
        testing::gui_app();
        scene = scenes.load_scene("V_LogIn");
        view.setSize(QSizeF(540, 960));
        view.set_layout(present::LayoutMode::Vertical);
        button = scene->find_by_name("LoginButton");
        // Sign-in is enabled by the login screen once the version is accepted.
        button->get<core::Button>()->set_interactable(true);
        button->get<core::Button>()->on_click().add([this] { ++clicks; });
        // The panels over the form start hidden.
        scene->find_by_name("DualLogin")->set_active(false);
        view.refresh();
    }
    // Null when the node is not drawn. The pointer leads into the draw list, so it is fetched
    // again after each refresh.
    const DrawItem* item_of(const core::Node* node) const {
        for (const auto& item : view.draw_list())
            if (item.node == node)
                return &item;
        return nullptr;
    }
    // No frame runs between press and release, so a click has to be raised by the release itself.
    void tap(QPointF at) {
        view.pointer_pressed(at);
        view.pointer_released(at);
    }

    // The order matters: the scene manager is given the loop and the assets, and the view is given
    // the manager and the loop's input, so each is built after what it uses and destroyed before
    // it.
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, {"V_LogIn"}};
    SceneView view{scenes, loop.input(), HOLDEM_SOURCE_DIR "/assets"};
    core::Scene* scene = nullptr;
    core::Node* button = nullptr;
    int clicks = 0;
};

TEST_F(Drawing, NodesLandWhereTheLayoutPutsThem) {
    const DrawItem* item = item_of(button);
    ASSERT_TRUE(item);
    // Position (0, -410) and size 720 x 120 in a 1080 x 1920 canvas.
    const QRectF rect = item->window_rect();
    EXPECT_NEAR(rect.center().x(), 270, 1e-6);
    // The canvas counts y upwards from its centre and the window downwards from its top, so -410
    // becomes 205 below the middle at 480.
    EXPECT_NEAR(rect.center().y(), 480 + 205, 1e-6);
    EXPECT_NEAR(rect.width(), 360, 1e-6);
    EXPECT_NEAR(rect.height(), 60, 1e-6);
}

TEST_F(Drawing, BarsKeepTheCanvasAtNineBySixteen) {
    view.setSize(QSizeF(700, 960)); // wider than 9:16: bars left and right
    view.refresh();
    // The viewport is a fraction of the item: a 540 wide canvas in 700 leaves a bar of 80 on each
    // side, and the button keeps its size around the new centre, 350.
    EXPECT_NEAR(view.viewport().width, 540.0 / 700.0, 1e-6);
    const QRectF rect = item_of(button)->window_rect();
    EXPECT_NEAR(rect.center().x(), 350, 1e-4);
    EXPECT_NEAR(rect.width(), 360, 1e-4) << "the 9:16 factor has seven places";
}

TEST_F(Drawing, ATapOnTheButtonOrItsTextClicksIt) {
    // The button covers x 90..450 and y 655..715 in the window, which puts the first two taps
    // inside it and the third outside.
    tap(QPointF(270, 685));
    EXPECT_EQ(clicks, 1);
    tap(QPointF(100, 685)); // on the button's edge, inside its rectangle
    EXPECT_EQ(clicks, 2);
    tap(QPointF(20, 685)); // beside it
    EXPECT_EQ(clicks, 2);
}

TEST_F(Drawing, APanelOverTheButtonTakesTheTap) {
    scene->find_by_name("DualLogin")->set_active(true);
    view.refresh();
    tap(QPointF(270, 685));
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(view.topmost_at(QPointF(270, 685)), button);
}

TEST_F(Drawing, ADragIsNoClick) {
    const QPointF from(270, 685);
    // The drag goes 85 up and ends above the button's top edge at 655.
    const QPointF to(270, 600);
    view.pointer_pressed(from);
    view.pointer_moved(to);
    view.pointer_released(to);
    EXPECT_EQ(clicks, 0);
    // The core still sees the release; only the click is withheld.
    EXPECT_TRUE(loop.input().pointer().released);
    // Window y runs down and the core's runs up: 960 - 600 = 360.
    EXPECT_EQ(loop.input().pointer().position, (core::Vec2{270, 360})) << "origin bottom-left";
}

TEST_F(Drawing, AWheelNoScrollViewTakesIsTheCoresInNotches) {
    // Qt reports 120 for one notch. Both turns fall within one frame and add up: 120 + 60 is 1.5
    // notches.
    view.wheel_turned(QPointF(270, 685), 120);
    view.wheel_turned(QPointF(270, 685), 60);
    EXPECT_DOUBLE_EQ(loop.input().pointer().wheel, 1.5);
    EXPECT_EQ(loop.input().pointer().position, (core::Vec2{270, 275}));
    loop.tick(1.0 / 60);
    EXPECT_EQ(loop.input().pointer().wheel, 0) << "one frame's turn only";
}

TEST_F(Drawing, ScenesFollowTheDepthAndChildOrder) {
    core::Node& canvas = *scene->find("Canvas");
    core::Node& far = canvas.add_child("Far");
    far.add<core::Image>();
    // As the last child it would be drawn over the others; the depth has to outweigh the child
    // order.
    far.set_position({0, 0, 50});
    view.refresh();
    const auto& items = view.draw_list();
    std::size_t far_at = 0;
    std::size_t background_at = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].node == &far)
            far_at = i;
        if (items[i].node->name() == "Background")
            background_at = i;
    }
    EXPECT_LT(far_at, background_at) << "a larger z is farther from the camera: drawn first";
}

// What a frame repaints: only the area of what changed, and nothing when nothing did.
TEST_F(Drawing, ARefreshRepaintsOnlyWhatChanged) {
    const QRect whole(0, 0, 540, 960);
    // The constructor has already refreshed once, so this one finds nothing new.
    view.refresh();
    EXPECT_TRUE(view.last_repaint().isEmpty()) << "a still screen repaints nothing";

    core::Node& text = *button->find("Text");
    // Rounded outwards to whole pixels, so the repaint must also cover pixels the label only
    // partly touches.
    const QRect label = item_of(&text)->window_rect().toAlignedRect();
    text.get<core::Label>()->set_text("Other words");
    view.refresh();
    EXPECT_TRUE(view.last_repaint().contains(label));
    EXPECT_LT(view.last_repaint().height(), whole.height() / 4) << "the label's band, not the window";
    view.refresh();
    EXPECT_TRUE(view.last_repaint().isEmpty());

    // Kept by value, because the refresh after the move replaces the draw list.
    const QRect was = item_of(button)->window_rect().toAlignedRect();
    button->set_position({0, 0, 0});
    view.refresh();
    const QRect now = item_of(button)->window_rect().toAlignedRect();
    EXPECT_TRUE(view.last_repaint().contains(was)) << "where it was";
    EXPECT_TRUE(view.last_repaint().contains(now)) << "where it is";

    button->set_active(false);
    view.refresh();
    // The hidden button has left the draw list, so its area has to come from the previous refresh.
    EXPECT_TRUE(view.last_repaint().contains(now)) << "what it covered shows again";

    view.setSize(QSizeF(600, 960));
    view.refresh();
    EXPECT_EQ(view.last_repaint(), QRect(0, 0, 600, 960)) << "a resized window repaints whole";
}

TEST_F(Drawing, ChangedDrawingOrderRepaintsWhereTheNodesMeet) {
    core::Node& canvas = *scene->find("Canvas");
    core::Node& first = canvas.add_child("First");
    first.add<core::Image>();
    first.set_size({200, 200});
    core::Node& second = canvas.add_child("Second");
    second.add<core::Image>().set_color({1, 0, 0, 1});
    second.set_size({200, 200});
    view.refresh();
    // The first refresh reports the two new nodes; the second finds no change and gives the empty
    // starting point asserted below.
    view.refresh();
    ASSERT_TRUE(view.last_repaint().isEmpty());
    // Neither x, y nor size changes, so comparing rectangles alone would miss this; the swapped
    // order is the only difference.
    first.set_position({0, 0, -1}); // nearer the camera: now drawn over the second
    view.refresh();
    EXPECT_TRUE(view.last_repaint().contains(item_of(&second)->window_rect().toAlignedRect()));
}

// Sign-in starts disabled until the server is known: it must not look pressable.
TEST_F(Drawing, ADisabledButtonIsDrawnDimmedWithItsText) {
    // Refreshes first because paint() draws the prepared list. The image is filled with black, so
    // the pixel read does not depend on leftover memory.
    const auto paint_button = [&] {
        view.refresh();
        QImage picture(540, 960, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        view.paint(&painter);
        painter.end();
        return QColor(picture.pixel(120, 685)); // on the button, beside its text
    };
    const core::Node& text = *button->find("Text");
    const QColor enabled = paint_button();
    // Copied while the button is enabled, since disabling it changes the look of the text as well.
    const double text_alpha = item_of(&text)->look.text->color.a;

    button->get<core::Button>()->set_interactable(false);
    const QColor disabled = paint_button();
    EXPECT_LT(disabled.lightness(), enabled.lightness() - 40) << "greyed over the background";
    // The text is a child node without a button of its own, so the dimming has to pass down from
    // its parent: its alpha is halved.
    EXPECT_NEAR(item_of(&text)->look.text->color.a, text_alpha / 2, 1e-9) << "its text too";
    EXPECT_FALSE(view.last_repaint().isEmpty()) << "the change is repainted";
}

} // namespace
} // namespace holdem::app

#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/cards/card_info.h"

#include <QImage>
#include <QPainter>

namespace holdem::app {
namespace {

// A card mesh shows its face material, and its back once turned over about the vertical axis.
TEST_F(Drawing, CardMeshShowsFaceOrBack) {
    // The loader is shared by the whole process while these assets belong to the fixture, so the
    // source is set back to null before the fixture goes.
    present::AssetBundleLoader::instance().set_source(&assets);
    // With the canvas off and the card added as a root beside it, only the card is drawn on the
    // black image, so a black pixel would mean that the card is missing.
    scene->find("Canvas")->set_active(false);
    core::Node& card = scene->add_root("Card");
    card.set_size({400, 560});
    auto& slots = card.add<present::MaterialSlots>();
    present::CardInfo::instance().SetCard(34, slots.slots()); // the ten of hearts
    // The card covers x 170..370 in the window, so the pixel at x 200 is 30 inside its left edge.
    const auto colour_at_left_middle = [&] {
        view.refresh();
        QImage picture(540, 960, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        view.paint(&painter);
        painter.end();
        // 200 x 280 on screen around (270, 480): a point inside its left border.
        return QColor(picture.pixel(270 - 100 + 30, 480));
    };
    const QColor face = colour_at_left_middle();
    // Half a turn keeps the card's outline, so the same pixel now shows the back.
    card.set_rotation({0, 180, 0});
    const QColor back = colour_at_left_middle();
    present::AssetBundleLoader::instance().set_source(nullptr);
    EXPECT_GT(face.lightness(), 200) << "the face is white paper";
    EXPECT_NE(face, back);
    EXPECT_NE(back, QColor(Qt::black)) << "the back is drawn too";
}

// A skeleton without a picture of its own shows its skeleton's picture while the animation is
// enabled; a disabled one (a seat's action animation between actions) shows nothing.
TEST_F(Drawing, ADisabledSkeletonShowsNoPicture) {
    core::Node& burst = scene->find("Canvas")->add_child("Burst");
    auto& skeleton = burst.add<core::SkeletalAnimation>();
    skeleton.set_skeleton("Table/ActionRing");
    view.refresh();
    ASSERT_TRUE(item_of(&burst));
    ASSERT_TRUE(item_of(&burst)->look.image);
    // No picture was set on the node, so the path comes from the skeleton's name, with the bundle
    // folder in front and the file ending behind.
    EXPECT_EQ(item_of(&burst)->look.image->sprite, "spritebundle/Table/ActionRing.png");
    skeleton.set_enabled(false);
    view.refresh();
    // Either outcome will do: the node has left the draw list, or it is listed with a look that
    // paints nothing.
    EXPECT_FALSE(item_of(&burst) && item_of(&burst)->look.paints());
}

} // namespace
} // namespace holdem::app
