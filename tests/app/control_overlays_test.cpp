/*
 * Checks that the Qt Quick controls laid over the drawn login scene stay in step with the scene's
 * own components. The fixture draws the scene through a SceneView in a window and lets
 * ControlOverlays provide the control for a given component. A test changes one side, either a
 * component or a property of its control, calls sync() and then reads the other side. Position,
 * visibility and clipping are checked the same way, with expected window coordinates that are half
 * the design units.
 */
#include "client/app/qt/control_overlays.h"
#include "client/app/qt/scene_view.h"
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/scene_manager.h"
#include "tests/app/gui_app.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlEngine>
#include <QQuickWindow>

namespace holdem::app {
namespace {

// The vertical login scene in a 540 x 960 offscreen window with its real controls over it.
class Overlays : public ::testing::Test {
protected:
    Overlays() {
        scene = scenes.load_scene("V_LogIn");
        // This panel lies over the form and would hide the controls under it, so it is off before
        // the first sync; APanelOverAControlHidesIt turns it on again.
        scene->find_by_name("DualLogin")->set_active(false);
        window.resize(540, 960);
        view = new SceneView(scenes, loop.input(), HOLDEM_SOURCE_DIR "/assets", window.contentItem());
        view->setSize(QSizeF(540, 960));
        overlays = std::make_unique<ControlOverlays>(engine, *window.contentItem(), *view);
        id = scene->find_by_name("InputID")->get<core::TextField>();
        password = scene->find_by_name("InputPassword")->get<core::TextField>();
        sync();
    }
    void sync() {
        // The view goes first, so that the overlays, which were given it at construction, work
        // from the scene as it is now.
        view->refresh();
        overlays->sync();
    }

    // First: the window below needs the application.
    struct App {
        // Members are constructed in declaration order before the constructor's body runs, so a
        // call to gui_app() in that body would come too late for the window.
        App() { testing::gui_app(); }
    } app;
    core::FrameLoop loop;
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::SceneManager scenes{loop, assets, {"V_LogIn"}};
    QQuickWindow window;
    QQmlEngine engine;
    SceneView* view = nullptr;
    // Declared after the window and the engine it is given, so it is destroyed before them.
    std::unique_ptr<ControlOverlays> overlays;
    core::Scene* scene = nullptr;
    core::TextField* id = nullptr;
    core::TextField* password = nullptr;
};

TEST_F(Overlays, TypingReachesTheModelAndTheModelReachesTheControl) {
    QQuickItem* field = overlays->overlay_of(*id);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    // Setting the property stands in for a user typing. The same sync() serves both directions:
    // here the control's new text must win, further down the model's.
    field->setProperty("text", QStringLiteral("player@example.com"));
    sync();
    EXPECT_EQ(id->text(), "player@example.com");
    id->set_text("other");
    sync();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("other"));
}

TEST_F(Overlays, PasswordsAreMaskedAndLimitsKept) {
    QQuickItem* field = overlays->overlay_of(*password);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("echoMode").toInt(), 2) << "TextInput.Password";
    // 0 is TextInput.Normal, so the ID stays readable.
    EXPECT_EQ(overlays->overlay_of(*id)->property("echoMode").toInt(), 0);
    password->set_character_limit(8);
    sync();
    EXPECT_EQ(field->property("maximumLength").toInt(), 8);
}

// The login scenes show their placeholders white at 200/255; sign-in turns one red on an empty ID.
TEST_F(Overlays, PlaceholdersTakeTheModelsColour) {
    for (const core::TextField* field : {id, password})
        EXPECT_EQ(overlays->overlay_of(*field)->property("placeholderTextColor").value<QColor>(),
                  QColor(255, 255, 255, 200));
    // The model holds channels from 0 to 1 and Qt's constructor takes 0 to 255, so 200.0 / 255 has
    // to come back as exactly 200.
    id->set_placeholder_color({1, 0, 0, 200.0 / 255});
    sync();
    EXPECT_EQ(overlays->overlay_of(*id)->property("placeholderTextColor").value<QColor>(),
              QColor(255, 0, 0, 200));
}

TEST_F(Overlays, FollowTheirNodes) {
    QQuickItem* field = overlays->overlay_of(*id);
    ASSERT_TRUE(field);
    // Copied before the move, because the same item is repositioned in place.
    const QRectF before(field->position(), field->size());
    scene->find_by_name("InputID")->set_position({0, 0, 0});
    sync();
    EXPECT_NE(field->position(), before.topLeft());
    // Position zero puts the node at the middle of the window, 960 / 2 = 480. The control's y is
    // its top edge, hence the added half height.
    EXPECT_NEAR(field->y() + field->height() / 2, 480, 1e-6);
    scene->find_by_name("InputID")->set_active(false);
    sync();
    EXPECT_FALSE(field->isVisible());
}

// The covered field stays active itself. Its control is a separate item above the drawn scene and
// would show through the panel if the sync did not hide it.
TEST_F(Overlays, APanelOverAControlHidesIt) {
    scene->find_by_name("DualLogin")->set_active(true);
    sync();
    EXPECT_FALSE(overlays->overlay_of(*id)->isVisible());
    scene->find_by_name("DualLogin")->set_active(false);
    sync();
    EXPECT_TRUE(overlays->overlay_of(*id)->isVisible());
}

TEST_F(Overlays, DropDownChoicesFlowBothWays) {
    core::Node& node = scene->find("Canvas")->add_child("Language");
    node.set_size({400, 80});
    node.set_position({0, 300, 0});
    node.add<core::Image>();
    auto& dropdown = node.add<core::Dropdown>();
    dropdown.set_options({"English", "中文", "한국어"});
    int changes = 0;
    dropdown.on_value_changed().add([&changes](int) { ++changes; });
    sync();
    QQuickItem* combo = overlays->overlay_of(dropdown);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->property("model").toStringList().size(), 3);
    combo->setProperty("currentIndex", 2);
    sync();
    EXPECT_EQ(dropdown.value(), 2);
    // One pick notifies once. The count is read before set_value(1) below, so the test says
    // nothing about notifications for changes made by the model.
    EXPECT_EQ(changes, 1);
    dropdown.set_value(1);
    sync();
    EXPECT_EQ(combo->property("currentIndex").toInt(), 1);
}

TEST_F(Overlays, ScrolledContentShiftsAndIsClipped) {
    core::Node& list = scene->find("Canvas")->add_child("List");
    list.set_size({400, 400});
    auto& scroll = list.add<core::ScrollView>();
    core::Node& content = list.add_child("Content");
    content.set_size({400, 1000});
    // Pivot and anchor are both the middle of the top edge (y grows upwards), so the content hangs
    // from the list's top and 600 of its 1000 units reach below the list.
    content.set_pivot({0.5, 1});
    content.set_anchors({0.5, 1}, {0.5, 1});
    content.add<core::Image>();
    scroll.set_content_path("Content");
    sync();
    // A node that is not drawn gives an empty rectangle at 0, which fails the checks below instead
    // of crashing.
    const auto rect_of = [&](const core::Node* node) {
        for (const auto& item : view->draw_list())
            if (item.node == node)
                return item.window_rect();
        return QRectF();
    };
    // The list spans y 380..580 in the window; the top of the content sits at its top.
    EXPECT_NEAR(rect_of(&content).top(), 380, 1e-6);
    // A vertical position of 0 is the bottom end. The content moves up by 600 units, 300 in the
    // window, and its rectangle becomes 80..580.
    scroll.set_normalized_position({0, 0});
    sync();
    EXPECT_NEAR(rect_of(&content).bottom(), 580, 1e-6) << "the bottom of the content shows";
    // The point at y 300 lies inside the content's 80..580 but above the list's top at 380, so the
    // hit test has to respect the clipping too.
    EXPECT_EQ(view->topmost_at(QPointF(270, 300)), scene->find_by_name("Background"))
        << "content outside the list is clipped away";
}

} // namespace
} // namespace holdem::app
