// The screen base: views bound once by name, handlers and sequences that end with the screen,
// the open screens as process-wide handlers find them, and panels decided by kind.
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/message_panel.h"
#include "client/core/screen/screen.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace holdem::core {
namespace {

// Keeps scene files in memory, so the scene manager loads them without touching the disk. A path
// that was never put into the map reads as nullopt.
class MemoryAssets : public AssetSource {
public:
    // The transparent std::less<> lets find and contains take a string_view without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> files;
    std::optional<std::string> read_text(std::string_view path) const override {
        auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool exists(std::string_view path) const override { return files.contains(path); }
};

// PanelText and PanelOK sit under Panel, so hiding that one node takes both with it. Go carries a
// Button but no Label, which gives the missing-view test its wrong-component case.
constexpr const char* form_scene = R"({"roots": [
    {"name": "Canvas", "children": [
        {"name": "Title", "components": [{"type": "Label", "text": "Hello"}]},
        {"name": "Go", "components": [{"type": "Button"}]},
        {"name": "Panel", "children": [
            {"name": "PanelText", "components": [{"type": "Label"}]},
            {"name": "PanelOK", "components": [{"type": "Button"}]}]}]}]})";

// Collects log messages for as long as it lives. The sink holds a pointer to this object, so the
// destructor has to replace it before lines goes away. It installs a standard error sink and does
// not bring back whichever sink was there before.
struct LogCapture {
    LogCapture() {
        set_log_sink([this](LogLevel, std::string_view message) { lines.emplace_back(message); });
    }
    ~LogCapture() {
        set_log_sink([](LogLevel level, std::string_view message) {
            std::cerr << '[' << log_level_name(level) << "] " << message << '\n';
        });
    }
    std::vector<std::string> lines;
};

enum class FormPanel { Plain, Fatal };

// A small screen in the shape every screen has.
class FormScreen : public Screen {
public:
    // The wanted names are looked up as Labels in bind, on top of the fixed views, so a test can
    // ask for views that the scene lacks.
    explicit FormScreen(ScreenContext context, std::vector<std::string> wanted = {})
        : Screen(context), m_wanted(std::move(wanted)) {}

    int clicks = 0;
    int frames = 0;
    int waited = 0;
    std::vector<FormPanel> closed;
    std::vector<std::string> missing;
    Ref<Label> title;
    MessagePanel<FormPanel> panel;

    void show(FormPanel kind, std::string text) { panel.show(kind, std::move(text)); }

private:
    void bind(ViewBinder& views) override {
        title = views.get<Label>("Title");
        m_go = views.get<Button>("Go");
        panel.bind(views, {.panel = "Panel", .text = "PanelText", .ok = "PanelOK"});
        // The results are dropped on purpose: a failed look-up leaves its trace in the binder, and
        // that list is what the tests read.
        for (const auto& name : m_wanted)
            views.get<Label>(name);
        // Taken after the last look-up, so that it covers the fixed views as well as the wanted
        // ones.
        missing = views.missing();
    }
    void opened() override {
        on_click(m_go, [this] { ++clicks; });
        on_click(panel.ok_button(), [this] {
            // close hands back the kind that was showing, or nothing if the panel was already
            // hidden, so a stray OK adds no entry.
            if (auto kind = panel.close())
                closed.push_back(*kind);
        });
        every_frame([this] { ++frames; });
        sequences().start(wait_a_second());
    }
    // The coroutine touches a member after its wait. It must therefore be stopped with the screen,
    // which is why it is started through sequences().
    Sequence wait_a_second() {
        co_await wait_seconds(1);
        ++waited;
    }

    std::vector<std::string> m_wanted;
    Ref<Button> m_go;
};

// Another kind, for the open-screen look-up.
class OtherScreen : public Screen {
public:
    explicit OtherScreen(ScreenContext context) : Screen(context) {}

private:
    void bind(ViewBinder&) override {}
};

// Member order matters here. make_scenes runs as an initializer and uses loop and assets, so both
// must be declared above scenes, and open_screens is built from the finished manager. Destruction
// runs the other way round and takes the manager down before the assets and the loop.
struct ScreenFixture : ::testing::Test {
    FrameLoop loop;
    MemoryAssets assets;
    std::unique_ptr<SceneManager> scenes = make_scenes();
    OpenScreens open_screens{*scenes};

    std::unique_ptr<SceneManager> make_scenes() {
        assets.files["scenes/Form.json"] = form_scene;
        assets.files["scenes/Empty.json"] = R"({"roots": []})";
        return std::make_unique<SceneManager>(loop, assets, std::vector<std::string>{"Form", "Empty"});
    }
    // Goes the way a real screen is opened: load the scene, find or make the host node, then add
    // the screen to it. The returned reference is good only while that scene stays loaded.
    FormScreen& open_form(std::vector<std::string> wanted = {}) {
        Scene* scene = scenes->load_scene("Form");
        return screen_host(*scene, "Form")
            .add<FormScreen>(ScreenContext{loop, open_screens}, std::move(wanted));
    }
    template <class T>
    T& view(std::string_view name) {
        // Nothing is checked on the way, so the name must exist in the active scene and its node
        // must carry a T.
        return *scenes->active_scene()->find_by_name(name)->get<T>();
    }
    void frames(int count) {
        // A tick is a quarter of a second, so four of them make up the one-second wait of
        // FormScreen.
        for (int i = 0; i < count; ++i)
            loop.tick(0.25);
    }
};

TEST_F(ScreenFixture, BindsItsViewsOnceWhenItOpens) {
    FormScreen& form = open_form();
    EXPECT_EQ(form.node().name(), "Canvas") << "sits on the canvas";
    EXPECT_EQ(form.scene_name(), "Form");
    ASSERT_TRUE(form.title);
    EXPECT_EQ(form.title->text(), "Hello");
    EXPECT_TRUE(form.missing.empty());
    EXPECT_FALSE(view<Button>("PanelOK").node().parent()->active_self()) << "the panel starts hidden";
}

TEST_F(ScreenFixture, ReportsEveryMissingViewWithTheScenesName) {
    // Has to be in place before open_form, because the messages are written while the screen binds
    // its views.
    LogCapture log;
    FormScreen& form = open_form({"Subtitle", "Go"});
    // A node that is absent is listed by its bare name. Go exists without a Label, so its entry
    // also tells which component was asked for.
    EXPECT_EQ(form.missing, (std::vector<std::string>{"Subtitle", "Go (Label)"}));
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "Form: no node Subtitle"), log.lines.end());
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "Form: node Go has no Label"), log.lines.end());
}

TEST_F(ScreenFixture, AScreenOnASceneWithoutCanvasGetsItsOwnRoot) {
    Scene* scene = scenes->load_scene("Empty");
    // The scene has no roots, so the host name passed here becomes the name of a new node. In the
    // Form scene the same call settles on the existing Canvas instead.
    auto& other = screen_host(*scene, "Other").add<OtherScreen>(ScreenContext{loop, open_screens});
    EXPECT_EQ(other.node().name(), "Other");
    EXPECT_EQ(other.scene_name(), "Empty");
}

TEST_F(ScreenFixture, HandlersUpdatesAndSequencesEndWithTheScreen) {
    FormScreen& form = open_form();
    Button& go = view<Button>("Go");
    go.click();
    // Two ticks are 0.5 s, which is long enough for a frame handler to run but leaves the
    // one-second sequence waiting.
    frames(2);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_GE(form.frames, 1);

    EXPECT_EQ(form.waited, 0);

    // Anything that still reached the removed screen would be a use after free.
    form.node().remove(form);
    EXPECT_EQ(go.on_click().size(), 0u) << "the click handler left with the screen";
    go.click();
    frames(8); // past the one-second wait
}

TEST_F(ScreenFixture, TheOpenScreenOfAKindIsFoundUntilItsSceneGoes) {
    EXPECT_EQ(open_screens.find<FormScreen>(), nullptr);
    // with reports whether it found a screen to call. With none open it returns false and must not
    // run the callback.
    EXPECT_FALSE(open_screens.with<FormScreen>([](FormScreen&) { FAIL() << "nothing is open"; }));

    FormScreen& form = open_form();
    EXPECT_EQ(open_screens.find<FormScreen>(), &form);
    EXPECT_EQ(open_screens.find<OtherScreen>(), nullptr) << "only the kind asked for";
    EXPECT_TRUE(open_screens.with<FormScreen>([](FormScreen& open) { open.show(FormPanel::Plain, "hi"); }));
    EXPECT_EQ(form.panel.text(), "hi");

    // The look-up has to turn empty at once, before another tick runs. From here on the form
    // reference must not be used.
    scenes->load_scene("Empty");
    EXPECT_EQ(open_screens.find<FormScreen>(), nullptr) << "not open while its scene is unloading";
    frames(1);
    EXPECT_EQ(open_screens.find<FormScreen>(), nullptr);
}

TEST_F(ScreenFixture, AScreenThatOutlivesTheOpenScreensLeavesSafely) {
    auto early = std::make_unique<OpenScreens>(*scenes);
    Scene* scene = scenes->load_scene("Empty");
    screen_host(*scene, "Other").add<OtherScreen>(ScreenContext{loop, *early});
    // Takes the list away while the screen is still registered with it, so the screen's own
    // clean-up cannot count on the list being there.
    early.reset();
    scenes.reset(); // destroys the screen after its open-screen list
}

TEST_F(ScreenFixture, ThePanelsOkReportsTheKindItClosedNotItsText) {
    FormScreen& form = open_form();
    form.show(FormPanel::Fatal, "Translated words");
    EXPECT_EQ(form.panel.kind(), FormPanel::Fatal);
    // Showing a second kind replaces the first without closing it, so the click below yields one
    // entry, Plain. Both messages are identical, which leaves the kind as the only thing that can
    // tell them apart.
    form.show(FormPanel::Plain, "Translated words");
    view<Button>("PanelOK").click();
    EXPECT_EQ(form.closed, (std::vector<FormPanel>{FormPanel::Plain}));
    EXPECT_FALSE(form.panel.shown());
    EXPECT_EQ(form.panel.text(), "");
    view<Button>("PanelOK").click(); // hidden: OK is not clickable, and closes nothing
    EXPECT_EQ(form.closed.size(), 1u);
}

TEST(ListenerSubscriptions, AHandlerRunsUntilItsSubscriptionEnds) {
    Listeners<int> listeners;
    std::vector<int> seen;
    Subscription first = listeners.subscribe([&](int value) { seen.push_back(value); });
    listeners.add([&](int value) { seen.push_back(-value); });
    listeners.invoke(1);
    first.reset();
    listeners.invoke(2);
    // Handlers run in the order they were added, giving 1 and then -1. After the reset only the
    // one from add is left, so the second call yields just -2.
    EXPECT_EQ(seen, (std::vector<int>{1, -1, -2}));
    EXPECT_EQ(listeners.size(), 1u);
}

TEST(ListenerSubscriptions, EndingOneDuringAnInvocationStopsItThere) {
    Listeners<> listeners;
    int second_runs = 0;
    // Declared ahead of first because that handler captures it by reference. The handler thus sees
    // the subscription assigned later and ends it halfway through the invocation, before its turn
    // comes.
    Subscription second;
    Subscription first = listeners.subscribe([&] { second.reset(); });
    second = listeners.subscribe([&] { ++second_runs; });
    listeners.invoke();
    EXPECT_EQ(second_runs, 0);
}

TEST(ListenerSubscriptions, ASubscriptionMayOutliveItsListeners) {
    Subscription kept;
    {
        Listeners<> listeners;
        kept = listeners.subscribe([] {});
    }
    // The listeners died with the inner block, so this reset has to notice that and do nothing.
    kept.reset();
}

} // namespace
} // namespace holdem::core
