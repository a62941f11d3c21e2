/*
 * Tests the node tree: lookup, activation, copying, destruction, reordering and scenes. Most tests
 * start from sample_tree() and reach its nodes by path. Destruction depends on the FrameLoop: with
 * a live loop a node leaves the tree at the end of a frame, without one it goes at once. Tests of
 * the deferred kind therefore create the loop first, which also makes it outlive the tree, and
 * call tick() before they look at the result.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/input/input.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace holdem::core {
namespace {

// Canvas/Panel/{Title, Buttons/{Ok, Cancel}}
std::unique_ptr<Node> sample_tree() {
    // The caller owns the root and each parent owns its children, so the references taken here
    // stay valid as the tree is returned. The six nodes and the marked-up title are relied on by
    // counts and text checks below.
    auto canvas = std::make_unique<Node>("Canvas");
    Node& panel = canvas->add_child("Panel");
    panel.add_child("Title").add<Label>().set_text("<color=#FF0000>Hi</color>");
    Node& buttons = panel.add_child("Buttons");
    buttons.add_child("Ok").add<Button>();
    buttons.add_child("Cancel").add<Button>();
    return canvas;
}

// find() follows names one level at a time from the direct children, skips empty segments as in
// "Panel//Title", and returns the node itself for an empty path. find_by_name() searches at every
// depth. Both return null when nothing matches.
TEST(Node, FindByPathAndByName) {
    auto canvas = sample_tree();
    EXPECT_EQ(canvas->find("Panel/Buttons/Ok")->name(), "Ok");
    EXPECT_EQ(canvas->find("Panel/Buttons/Ok"), canvas->find_by_name("Ok"));
    EXPECT_EQ(canvas->find("Panel//Title"), canvas->find_by_name("Title"));
    EXPECT_EQ(canvas->find(""), canvas.get());
    EXPECT_EQ(canvas->find("Panel/Missing"), nullptr);
    EXPECT_EQ(canvas->find("Buttons"), nullptr) << "paths are relative to direct children";
    EXPECT_EQ(canvas->find_by_name("Nothing"), nullptr);
}

// Switching off Panel leaves the own flag of Ok untouched, so switching Panel on again restores
// the button without visiting it.
TEST(Node, ActiveInHierarchyFollowsAncestors) {
    auto canvas = sample_tree();
    Node* ok = canvas->find("Panel/Buttons/Ok");
    canvas->find("Panel")->set_active(false);
    EXPECT_TRUE(ok->active_self());
    EXPECT_FALSE(ok->active_in_hierarchy());
    EXPECT_FALSE(click(*ok)) << "an inactive button takes no clicks";
    canvas->find("Panel")->set_active(true);
    EXPECT_TRUE(ok->active_in_hierarchy());
}

TEST(Node, ButtonClickRunsHandlersOnlyWhenInteractable) {
    auto canvas = sample_tree();
    Node* ok = canvas->find("Panel/Buttons/Ok");
    int clicks = 0;
    ok->get<Button>()->on_click().add([&] { ++clicks; });
    EXPECT_TRUE(click(*ok));
    ok->get<Button>()->set_interactable(false);
    EXPECT_FALSE(click(*ok));
    // Made interactable again so that the disabled component is the one thing blocking the next
    // click.
    ok->get<Button>()->set_interactable(true);
    ok->get<Button>()->set_enabled(false);
    EXPECT_FALSE(click(*ok));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(click(*canvas)) << "no button";
}

// Position, scale, active flags and component data are copied, but click handlers are not: they
// could hold references to the original, so code that instantiates a button must attach its own.
TEST(Node, InstantiateMakesAnIndependentDeepCopyWithoutHandlers) {
    auto canvas = sample_tree();
    Node* panel = canvas->find("Panel");
    panel->set_position({1, 2, 3});
    panel->set_scale({2, 2, 1});
    panel->find("Buttons")->set_active(false);
    int clicks = 0;
    panel->find("Buttons/Ok")->get<Button>()->on_click().add([&] { ++clicks; });

    // The canvas now has two children named Panel, so the checks go through the two references and
    // not through a path from the canvas.
    Node& copy = panel->instantiate_into(*canvas);
    EXPECT_EQ(copy.parent(), canvas.get());
    EXPECT_EQ(copy.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(copy.scale(), (Vec3{2, 2, 1}));
    EXPECT_FALSE(copy.find("Buttons")->active_self());
    EXPECT_EQ(copy.find("Title")->get<Label>()->plain_text(), "Hi");
    EXPECT_EQ(copy.find("Buttons/Ok")->get<Button>()->on_click().size(), 0u);

    copy.find("Title")->get<Label>()->set_text("changed");
    EXPECT_EQ(panel->find("Title")->get<Label>()->text(), "<color=#FF0000>Hi</color>");
    EXPECT_NE(copy.find("Title"), panel->find("Title"));
}

// The view stores a path and resolves it against its own node. A copied pointer would leave the
// new list scrolling the content of the old one.
TEST(Node, ScrollViewCopyFindsItsOwnContent) {
    auto list = std::make_unique<Node>("List");
    Node& content = list->add_child("Viewport").add_child("Content");
    auto& scroll = list->add<ScrollView>();
    scroll.set_content_path("Viewport/Content");
    EXPECT_EQ(scroll.content(), &content);
    auto copy = list->instantiate();
    EXPECT_EQ(copy->get<ScrollView>()->content(), copy->find("Viewport/Content"));
}

// Destroying Buttons also makes the reference to its child Ok stale, so a NodeRef is the thing to
// keep across frames, not a raw pointer.
TEST(Node, DestroyIsDeferredToFrameEndAndRefsGoStale) {
    FrameLoop loop;
    auto canvas = sample_tree();
    Node* buttons = canvas->find("Panel/Buttons");
    NodeRef ok = canvas->find("Panel/Buttons/Ok")->ref();
    NodeRef buttons_ref = buttons->ref();

    // Starts at -1 so that an update that never ran differs from one that found the node gone (0)
    // or still there (1).
    int seen_during_frame = -1;
    auto update = loop.add_update([&] {
        // buttons is a raw pointer that dangles after the first frame, so later frames must not
        // touch it.
        if (loop.time().frame_count() != 1)
            return;
        buttons->destroy();
        seen_during_frame = canvas->find("Panel/Buttons") != nullptr;
    });
    loop.tick(0.1);
    EXPECT_EQ(seen_during_frame, 1) << "still in the tree until the frame ends";
    EXPECT_FALSE(ok);
    EXPECT_FALSE(buttons_ref);
    EXPECT_EQ(canvas->find("Panel/Buttons"), nullptr);
    EXPECT_EQ(canvas->find("Panel")->child_count(), 1u);
}

TEST(Node, DestroyingANodeStopsItsSequencesAndItsComponentsSequences) {
    FrameLoop loop;
    auto canvas = sample_tree();
    Node* title = canvas->find("Panel/Title");
    int steps = 0;
    // The counter is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object and die with it.
    auto counting = [](int& count) -> Sequence {
        for (;;) {
            ++count;
            co_await next_frame();
        }
    };
    title->sequences().start(counting(steps));
    title->get<Label>()->sequences().start(counting(steps));
    loop.tick(0.1);
    // Two sequences with two steps each, one up to the first wait and one after the tick.
    EXPECT_EQ(steps, 4);
    canvas->find("Panel")->destroy();
    loop.tick(0.1);
    loop.tick(0.1);
    // Both the node's sequence and the one of its Label must stop before their next step; one more
    // round would make this 6.
    EXPECT_EQ(steps, 4);
}

// The sequence keeps running after destroy() up to its next wait, because the node stays until the
// frame ends. It is then never resumed, so the flag stays false.
TEST(Node, NodeDestroyedByItsOwnSequence) {
    FrameLoop loop;
    auto canvas = sample_tree();
    Node* title = canvas->find("Panel/Title");
    bool ran_past = false;
    title->sequences().start([](Node& self, bool& past) -> Sequence {
        co_await next_frame();
        self.destroy();
        co_await next_frame();
        past = true;
    }(*title, ran_past));
    loop.tick(0.1);
    loop.tick(0.1);
    EXPECT_EQ(canvas->find("Panel/Title"), nullptr);
    EXPECT_FALSE(ran_past);
}

// The second handler still runs after the first has destroyed the node, as removal waits for the
// frame end. In the second tick the lookup returns null and no click happens, which leaves the
// count at 1.
TEST(Node, ButtonHandlerDestroysItsOwnNode) {
    FrameLoop loop;
    auto canvas = sample_tree();
    Node* ok = canvas->find("Panel/Buttons/Ok");
    int after = 0;
    ok->get<Button>()->on_click().add([ok] { ok->destroy(); });
    ok->get<Button>()->on_click().add([&after] { ++after; });
    auto update = loop.add_update([&] {
        if (Node* live = canvas->find("Panel/Buttons/Ok"))
            click(*live);
    });
    loop.tick(0.1);
    loop.tick(0.1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(canvas->find("Panel/Buttons/Ok"), nullptr);
}

// children() returns a copy of the list, so the loop visits Ok and Cancel and none of the nodes it
// adds. Over the live list each pass would add another child to visit. After the tick the two
// originals are gone and two Extra nodes remain.
TEST(Node, ChildrenSnapshotIsSafeWhileEditing) {
    FrameLoop loop;
    auto canvas = sample_tree();
    Node* buttons = canvas->find("Panel/Buttons");
    int visited = 0;
    for (Node* child : buttons->children()) {
        ++visited;
        buttons->add_child("Extra");
        child->destroy();
    }
    EXPECT_EQ(visited, 2);
    loop.tick(0.1);
    ASSERT_EQ(buttons->child_count(), 2u);
    EXPECT_EQ(buttons->child(0)->name(), "Extra");
}

// A reparented node goes to the end, index 2 after Ok and Cancel. An index past the end is
// clamped, so 99 puts the title last.
TEST(Node, ReparentAndSiblingOrder) {
    auto canvas = sample_tree();
    Node* title = canvas->find("Panel/Title");
    Node* buttons = canvas->find("Panel/Buttons");
    title->set_parent(*buttons);
    EXPECT_EQ(title->parent(), buttons);
    EXPECT_EQ(title->sibling_index(), 2u);
    title->set_sibling_index(0);
    EXPECT_EQ(buttons->child(0), title);
    EXPECT_EQ(buttons->child(1)->name(), "Ok");
    title->set_sibling_index(99);
    EXPECT_EQ(buttons->child(2), title);
}

// After remove() the image reference dangles, and only the ref may still be asked.
TEST(Node, ComponentRefsGoStaleWhenRemoved) {
    Node node("Icon");
    auto& image = node.add<Image>();
    auto ref = ref_of(image);
    EXPECT_EQ(ref.get(), &image);
    node.remove<Image>();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(node.get<Image>(), nullptr);
}

// No loop is alive in this test, so there is no frame end to wait for and the lookup fails right
// after the call.
TEST(Node, DestroyWithoutAFrameLoopIsImmediate) {
    auto canvas = sample_tree();
    canvas->find("Panel/Title")->destroy();
    EXPECT_EQ(canvas->find("Panel/Title"), nullptr);
}

// A scene path begins with the name of a root, so "Panel" alone finds nothing. The visit covers
// the six nodes of the sample tree and the camera, seven in all; "Late" is added on the way and
// left out.
TEST(Scene, FindFromRootsAndVisitOverASnapshot) {
    Scene scene("Test", 0);
    scene.add_root(sample_tree());
    scene.add_root("Main Camera");
    EXPECT_EQ(scene.find("Canvas/Panel/Title")->name(), "Title");
    EXPECT_EQ(scene.find("Main Camera")->name(), "Main Camera");
    EXPECT_EQ(scene.find("Panel"), nullptr);
    EXPECT_EQ(scene.find("Canvas/Panel/Title")->scene(), &scene);
    int visited = 0;
    scene.visit([&](Node& node) {
        ++visited;
        if (node.name() == "Panel")
            node.add_child("Late");
    });
    EXPECT_EQ(visited, 7) << "the node added while visiting is not visited";
    // The label sits two levels below its root, so this search has to go into the trees and not
    // just over the roots.
    EXPECT_NE(scene.find_component<Label>(), nullptr);
}

} // namespace
} // namespace holdem::core
