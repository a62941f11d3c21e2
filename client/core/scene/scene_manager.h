#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

class AssetSource;
class FrameLoop;

enum class SceneLoadMode {
    Single,   // replaces every loaded scene
    Additive, // alongside the loaded scenes
};

// A load running in the background: the scene file is read and built in a later frame.
class SceneLoad {
public:
    bool done() const { return m_done; }
    // The loaded scene; null before done and when the scene could not be loaded. Valid while
    // that scene is loaded.
    Scene* scene() const { return m_scene; }
    const std::string& name() const { return m_name; }

private:
    friend class SceneManager;
    std::string m_name;
    SceneLoadMode m_mode = SceneLoadMode::Additive;
    bool m_done = false;
    Scene* m_scene = nullptr;
};

// Scenes by build order and name, loaded from "scenes/<name>.json" of the asset source.
//
// The active scene is the earliest loaded scene that is not being unloaded: during a switch the
// outgoing scene stays active until its unload is requested, then the incoming one is active.
// Every "which screen is open" check asks active_scene().
class SceneManager {
public:
    SceneManager(FrameLoop& loop, const AssetSource& assets, std::vector<std::string> build_order);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // The most recently created manager still alive; null when there is none.
    static SceneManager* current();

    const std::vector<std::string>& build_order() const { return m_build_order; }
    std::optional<int> build_index(std::string_view name) const;

    // Loads at once; Single unloads every other scene at the end of the frame. Null (with a log
    // line) for an unknown or unreadable scene.
    Scene* load_scene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
    Scene* load_scene(int build_index, SceneLoadMode mode = SceneLoadMode::Single);
    // Loads in the background, done in the next frame's sequence step.
    std::shared_ptr<SceneLoad> load_scene_in_background(std::string_view name,
                                                        SceneLoadMode mode = SceneLoadMode::Additive);
    // Unloads at the end of the frame (the scene may be running the code that asks); from the
    // request on it is no longer the active scene.
    void unload_scene(Scene& scene);
    bool unloading(const Scene& scene) const;
    bool loaded(const Scene* scene) const;
    // Unloads every loaded scene at once, last loaded first, each after its unloading hooks: for the
    // program's end, while what the screens use still exists. The process-wide scene stays.
    void unload_all_now();

    // Loaded scenes plus loads still in progress (the process-wide scene is not counted).
    std::size_t scene_count() const;
    std::vector<Scene*> loaded_scenes() const;
    Scene* active_scene() const;
    Scene* find_scene(std::string_view name) const;

    // The process-wide scene: its objects survive every scene change.
    Scene& persistent_scene() { return *m_persistent; }
    // Moves a root node of a loaded scene (or a detached tree) into the process-wide scene.
    void keep_across_scenes(Node& root);

    // Runs for every scene when it starts (after it is built, before any frame of it), so that
    // screen controllers can bind to it; components they add die with the scene.
    Subscription on_scene_started(std::function<void(Scene&)> hook);
    // Runs before a scene's tree is destroyed.
    Subscription on_scene_unloading(std::function<void(Scene&)> hook);

    // Visits every node of the loaded scenes and the process-wide scene.
    void visit_live_nodes(const std::function<void(Node&)>& visitor) const;

    // The scene switch every screen uses: wait while more than one scene is loaded, load the
    // target alongside, mute the outgoing scene's audio listener, unload the outgoing scene once
    // muted. As a sequence, for screens that await it.
    Sequence switch_scene_steps(std::string name);
    // Starts the switch on the process-wide owner: it keeps running when the asking scene goes.
    SequenceHandle switch_scene(std::string name);
    SequenceOwner& process_sequences() { return *m_process_sequences; }

private:
    struct Hook {
        std::function<void(Scene&)> run;
    };

    Scene* build_scene(const std::string& name, SceneLoadMode mode);
    void start_scene(Scene& scene);
    void finish_unload(const Scene* scene);
    Subscription add_hook(std::vector<std::shared_ptr<Hook>>& hooks, std::function<void(Scene&)> hook);
    static void run_hooks(std::vector<std::shared_ptr<Hook>>& hooks, Scene& scene);
    Sequence background_load(std::shared_ptr<SceneLoad> load);

    FrameLoop& m_loop;
    const AssetSource& m_assets;
    std::vector<std::string> m_build_order;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistent;
    std::vector<std::shared_ptr<SceneLoad>> m_pending_loads;
    std::vector<std::shared_ptr<Hook>> m_started_hooks;
    std::vector<std::shared_ptr<Hook>> m_unloading_hooks;
    std::vector<const Scene*> m_unloading;
    std::shared_ptr<int> m_life;
    std::unique_ptr<SequenceOwner> m_process_sequences;
};

} // namespace holdem::core
