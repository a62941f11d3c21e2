/*
 * Drives a SceneManager with scene files held in memory and a FrameLoop that the tests tick by
 * hand. An immediate load is usable on return, while unloads, background loads and switches finish
 * during later ticks, so tests tick before they check the outcome. Start and unload hooks record
 * the order of events, and weak references show whether a scene's objects are really gone. The
 * last tests cover singletons that live on scene nodes and follow the life of their scene, and a
 * plain one that lasts until it is destroyed explicitly.
 */
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/audio_listener.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/singleton.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace holdem::core {
namespace {

// Scene files held in memory.
class MemoryAssets : public AssetSource {
public:
    // The transparent comparator std::less<> lets find and contains take a string_view without
    // building a std::string. The map is public so that a test can replace a file between loads.
    std::map<std::string, std::string, std::less<>> files;
    std::optional<std::string> read_text(std::string_view path) const override {
        auto found = files.find(path);
        if (found == files.end())
            return std::nullopt;
        return found->second;
    }
    bool exists(std::string_view path) const override { return files.contains(path); }
};

// The title is pasted into the JSON unescaped, so it must not contain quotes or backslashes. It
// ends up as the label text at "Canvas/Title".
std::string simple_scene(const std::string& title) {
    return R"({"roots": [{"name": "Main Camera", "components": [{"type": "AudioListener"}]},
                        {"name": "Canvas", "children": [{"name": "Title", "components": [{"type": "Label", "text": ")" +
           title + R"("}]}]}]})";
}

struct SceneFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the manager goes first, while the loop and the
    // assets it was built on still exist.
    FrameLoop loop;
    MemoryAssets assets;
    std::unique_ptr<SceneManager> scenes;

    SceneFixture() {
        for (const char* name : {"Start", "Login", "Lobby", "Table"})
            assets.files[std::string("scenes/") + name + ".json"] = simple_scene(name);
        // The position in this list is the build index: "Start" is 0 and "Missing" is 4. "Missing"
        // has an index but no file, which sets it apart from a name that is not listed at all.
        scenes = std::make_unique<SceneManager>(
            loop, assets, std::vector<std::string>{"Start", "Login", "Lobby", "Table", "Missing"});
    }

    std::vector<std::string> loaded_names() const {
        std::vector<std::string> names;
        for (Scene* scene : scenes->loaded_scenes())
            names.push_back(scene->name());
        return names;
    }
    // Gives an empty string when no scene is active, so a failed comparison prints instead of
    // crashing.
    std::string active_name() const {
        Scene* active = scenes->active_scene();
        return active ? active->name() : "";
    }
};

TEST_F(SceneFixture, LoadAtOnceByNameAndBuildIndex) {
    Scene* start = scenes->load_scene("Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->build_index(), 0);
    EXPECT_EQ(start->find("Canvas/Title")->get<Label>()->text(), "Start");
    // Index 1 is "Login". Loading it additively leaves "Start" both loaded and active.
    Scene* login = scenes->load_scene(1, SceneLoadMode::Additive);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(scenes->scene_count(), 2u);
    EXPECT_EQ(active_name(), "Start");
}

TEST_F(SceneFixture, SingleLoadReplacesTheOthersAtFrameEnd) {
    scenes->load_scene("Start");
    // The old scene is only marked for unloading here. It stops being active at once but stays in
    // memory until the tick below ends the frame.
    scenes->load_scene("Login", SceneLoadMode::Single);
    EXPECT_EQ(active_name(), "Login") << "a scene being unloaded is no longer active";
    loop.tick(0.016);
    EXPECT_EQ(loaded_names(), std::vector<std::string>{"Login"});
}

TEST_F(SceneFixture, UnknownOrMissingScenesLoadNothing) {
    EXPECT_EQ(scenes->load_scene("Nowhere"), nullptr);
    EXPECT_EQ(scenes->load_scene("Missing"), nullptr) << "in the build order but without a file";
    // The build order holds indices 0 to 4, so 42 is out of range.
    EXPECT_EQ(scenes->load_scene(42), nullptr);
    // This replaces a good file after the manager was built, and the load must still see the new
    // text. A parse error ends like a missing file: null is returned and no scene is added.
    assets.files["scenes/Lobby.json"] = "{ broken";
    EXPECT_EQ(scenes->load_scene("Lobby"), nullptr);
    EXPECT_EQ(scenes->scene_count(), 0u);
}

TEST_F(SceneFixture, BackgroundLoadCompletesInTheNextFrame) {
    auto load = scenes->load_scene_in_background("Lobby");
    EXPECT_FALSE(load->done());
    EXPECT_EQ(scenes->scene_count(), 1u) << "a load in progress counts as a loaded scene";
    loop.tick(0.016);
    ASSERT_TRUE(load->done());
    EXPECT_EQ(load->scene()->name(), "Lobby");
}

TEST_F(SceneFixture, SceneStartHooksBindControllersThatDieWithTheScene) {
    // Each instance counts itself in on construction and out on destruction. The counter is a
    // local of the test, so the controllers must be gone before the test returns.
    struct Controller : Component {
        int& alive;
        explicit Controller(int& counter) : alive(counter) { ++alive; }
        ~Controller() override { --alive; }
    };
    int alive = 0;
    std::vector<std::string> started;
    // The hook runs inside load_scene, once the nodes exist, which is why the controller is
    // already counted on the line after the load.
    auto hook = scenes->on_scene_started([&](Scene& scene) {
        started.push_back(scene.name());
        if (scene.name() == "Lobby")
            scene.find("Canvas")->add<Controller>(alive);
    });
    scenes->load_scene("Lobby");
    EXPECT_EQ(alive, 1);
    scenes->load_scene("Table", SceneLoadMode::Single);
    loop.tick(0.016);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(started, (std::vector<std::string>{"Lobby", "Table"}));
    // Releasing the hook ends the subscription, so the load of "Login" below adds no third name.
    hook.reset();
    scenes->load_scene("Login");
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(SceneFixture, SwitchMutesTheOldListenerThenUnloadsIt) {
    Scene* start = scenes->load_scene("Start");
    auto* old_listener = ref_of(*start->find_component<AudioListener>()).get();
    // This reference does not keep the listener alive. It tests false once the listener is
    // destroyed, which the end of the test relies on.
    auto ear = ref_of(*old_listener);
    std::vector<std::string> unloaded;
    // The hook looks at the listener at the moment of unloading, so it records whether muting came
    // before the unload. The scene's components can still be reached at that point.
    auto hook = scenes->on_scene_unloading([&](Scene& scene) {
        unloaded.push_back(scene.name() +
                           (scene.find_component<AudioListener>()->muted() ? " muted" : " loud"));
    });
    auto handle = scenes->switch_scene("Login");
    // The new scene is counted as soon as the switch is asked for, next to the old one.
    EXPECT_EQ(scenes->scene_count(), 2u);
    // The cap of five frames turns a switch that never finishes into a failed check instead of an
    // endless loop.
    for (int frame = 1; frame <= 5 && handle.running(); ++frame)
        loop.tick(0.016);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(unloaded, std::vector<std::string>{"Start muted"});
    EXPECT_EQ(loaded_names(), std::vector<std::string>{"Login"});
    EXPECT_FALSE(ear) << "the old scene's objects are gone";
    EXPECT_FALSE(scenes->active_scene()->find_component<AudioListener>()->muted());
}

TEST_F(SceneFixture, UnloadingEverySceneAtOnceRunsTheHooksLastLoadedFirst) {
    scenes->load_scene("Start");
    scenes->load_scene("Login", SceneLoadMode::Additive);
    scenes->load_scene("Lobby", SceneLoadMode::Additive);
    // One already asked to go, as a switch leaves it.
    scenes->unload_scene(*scenes->find_scene("Start"));
    auto title = ref_of(*scenes->find_scene("Lobby")->find("Canvas/Title")->get<Label>());
    std::vector<std::string> unloaded;
    auto hook = scenes->on_scene_unloading([&](Scene& scene) {
        // The scene's objects are still there while its hooks run.
        EXPECT_NE(scene.find("Canvas/Title"), nullptr);
        unloaded.push_back(scene.name());
    });
    scenes->unload_all_now();
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Lobby", "Login", "Start"}));
    EXPECT_TRUE(loaded_names().empty());
    EXPECT_EQ(scenes->active_scene(), nullptr);
    EXPECT_FALSE(title);
    // The unload asked before finds nothing left at the frame's end.
    loop.tick(0.016);
    EXPECT_EQ(unloaded.size(), 3u);
}

// A second switch asked while the first is still loading must not start loading until the first
// switch has unloaded its old scene: never three scenes at once, and the final scene is the last
// one asked for.
TEST_F(SceneFixture, SecondSwitchRequestedMidWayWaitsForTheFirst) {
    scenes->load_scene("Start");
    std::vector<std::string> events;
    // The hooks are added after "Start" has loaded, so the events begin with "start Login".
    auto started = scenes->on_scene_started([&](Scene& scene) { events.push_back("start " + scene.name()); });
    auto unloading =
        scenes->on_scene_unloading([&](Scene& scene) { events.push_back("unload " + scene.name()); });

    auto first = scenes->switch_scene("Login");
    // One tick gets the first switch under way without finishing it, so the second request arrives
    // in the middle.
    loop.tick(0.016);
    auto second = scenes->switch_scene("Lobby");
    std::size_t most = 0;
    for (int frame = 0; frame < 20 && (first.running() || second.running()); ++frame) {
        loop.tick(0.016);
        // The count is sampled after each tick and the highest one kept, so a third scene that was
        // present for just one frame would still show.
        most = std::max(most, scenes->scene_count());
    }
    EXPECT_FALSE(first.running());
    EXPECT_FALSE(second.running());
    EXPECT_LE(most, 2u);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start Login", "unload Start", "start Lobby", "unload Login"}));
    EXPECT_EQ(loaded_names(), std::vector<std::string>{"Lobby"});
}

TEST_F(SceneFixture, SwitchRequestedFromTheOutgoingScenesOwnSequenceCompletes) {
    Scene* start = scenes->load_scene("Start");
    Node* canvas = start->find("Canvas");
    // The manager comes in as a parameter, not a capture: the lambda object is gone after this
    // statement, while the coroutine keeps its own parameters. The sequence belongs to a node of
    // "Start", so unloading that scene stops it long before its 100 seconds pass. The switch it
    // asked for must not stop with it.
    canvas->sequences().start([](SceneManager& manager) -> Sequence {
        co_await next_frame();
        manager.switch_scene("Login");
        co_await wait_seconds(100);
    }(*scenes));
    for (int frame = 0; frame < 10; ++frame)
        loop.tick(0.016);
    EXPECT_EQ(loaded_names(), std::vector<std::string>{"Login"});
}

TEST_F(SceneFixture, SwitchToAMissingSceneKeepsTheCurrentOne) {
    scenes->load_scene("Start");
    auto handle = scenes->switch_scene("Missing");
    for (int frame = 0; frame < 5; ++frame)
        loop.tick(0.016);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(loaded_names(), std::vector<std::string>{"Start"});
    // A failed switch must not leave the scene that stays with a muted listener.
    EXPECT_FALSE(scenes->active_scene()->find_component<AudioListener>()->muted());
}

TEST_F(SceneFixture, ProcessWideObjectsSurviveSceneChanges) {
    Scene* start = scenes->load_scene("Start");
    Node& keeper = start->add_root("Keeper");
    keeper.add<Label>().set_text("still here");
    // The node is taken out of "Start" and put into the persistent scene, so the Single load that
    // follows does not destroy it.
    scenes->keep_across_scenes(keeper);
    scenes->load_scene("Login", SceneLoadMode::Single);
    loop.tick(0.016);
    ASSERT_NE(scenes->persistent_scene().find("Keeper"), nullptr);
    EXPECT_EQ(scenes->persistent_scene().find("Keeper")->get<Label>()->text(), "still here");
}

struct ScreenPanel : MonoSingleton<ScreenPanel> {
    // The name is used for the node made when no instance exists yet, giving "(instance)
    // ScreenPanel".
    static constexpr std::string_view singleton_name = "ScreenPanel";
};

struct SessionObject : MonoSingleton<SessionObject> {
    static constexpr std::string_view singleton_name = "SessionObject";
    // Moves its own node to the persistent scene as soon as it wakes. This needs a current
    // SceneManager to exist at that time.
    void awake() override { SceneManager::current()->keep_across_scenes(node()); }
};

TEST_F(SceneFixture, MonoSingletonFindsOrCreatesAndLooksAgainWhenDestroyed) {
    scenes->load_scene("Lobby");
    // find_instance only looks and never creates, unlike instance() on the next line.
    EXPECT_EQ(find_instance<ScreenPanel>(), nullptr);
    ScreenPanel& panel = ScreenPanel::instance();
    EXPECT_EQ(panel.node().name(), "(instance) ScreenPanel");
    EXPECT_EQ(panel.node().scene(), scenes->active_scene());
    EXPECT_EQ(&ScreenPanel::instance(), &panel);
    EXPECT_EQ(find_instance<ScreenPanel>(), &panel);

    scenes->load_scene("Table", SceneLoadMode::Single);
    loop.tick(0.016);
    // The lookup must notice that the instance died and return null, not a stale pointer. The next
    // instance() call then creates a new one in the scene that is active now.
    EXPECT_EQ(find_instance<ScreenPanel>(), nullptr) << "it died with its scene";
    ScreenPanel& fresh = ScreenPanel::instance();
    EXPECT_EQ(fresh.node().scene()->name(), "Table");
}

TEST_F(SceneFixture, MonoSingletonPlacedInASceneIsFound) {
    Scene* lobby = scenes->load_scene("Lobby");
    ScreenPanel& placed = lobby->find("Canvas")->add<ScreenPanel>();
    // A component already placed in a scene is used as the instance, so no second one is created
    // beside it.
    EXPECT_EQ(&ScreenPanel::instance(), &placed);
}

TEST_F(SceneFixture, ProcessWideMonoSingletonSurvives) {
    scenes->load_scene("Lobby");
    SessionObject& session = SessionObject::instance();
    scenes->switch_scene("Table");
    for (int frame = 0; frame < 5; ++frame)
        loop.tick(0.016);
    EXPECT_EQ(find_instance<SessionObject>(), &session);
    EXPECT_EQ(session.node().scene(), &scenes->persistent_scene());
}

struct Counter : Singleton<Counter> {
    int value = 0;
};

TEST(Singleton, CreatedOnFirstUseAndFoundWithoutCreating) {
    // The instance is shared by the whole process, so one left over from earlier use is removed
    // first.
    Counter::destroy_instance();
    EXPECT_EQ(find_instance<Counter>(), nullptr);
    Counter::instance().value = 5;
    EXPECT_EQ(find_instance<Counter>()->value, 5);
    EXPECT_EQ(&Singleton<Counter>::instance(), &Counter::instance());
    Counter::destroy_instance();
    // The 5 stored above is gone, so this is a new object and not the old one reused.
    EXPECT_EQ(Counter::instance().value, 0);
}

} // namespace
} // namespace holdem::core
