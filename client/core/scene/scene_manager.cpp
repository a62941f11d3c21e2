/*
 * Loads scenes from asset files, owns them, and runs hooks when one has started or is about to go.
 * Both ways of loading end in build_scene, which reads and parses everything before it touches the
 * scene list, so a failed load leaves the loaded scenes alone. Unloading normally takes two steps:
 * unload_scene marks the scene, and finish_unload destroys it at the end of the frame. Background
 * loads and scene switches are coroutines on one sequence owner that belongs to the manager, not
 * to a scene.
 */
#include "client/core/scene/scene_manager.h"

#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/audio_listener.h"
#include "client/core/scene/scene_file.h"
#include "common/log.h"

#include <algorithm>

namespace holdem::core {

namespace {

// Managers in order of construction; current() returns the newest one still alive.
std::vector<SceneManager*>& live_managers() {
    static std::vector<SceneManager*> managers;
    return managers;
}

} // namespace

// The persistent scene gets index -1 because it has no place in the build order, and it is kept
// outside m_scenes. m_life is a token whose expiry tells deferred callbacks that the manager is
// gone.
SceneManager::SceneManager(FrameLoop& loop, const AssetSource& assets, std::vector<std::string> build_order)
    : m_loop(loop), m_assets(assets), m_build_order(std::move(build_order)),
      m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)), m_life(std::make_shared<int>(0)),
      m_process_sequences(std::make_unique<SequenceOwner>(loop)) {
    live_managers().push_back(this);
}

// Sequences end first, because their coroutines use the manager and its scenes. Scenes then go
// from newest to oldest, the persistent one last, with the manager still registered meanwhile.
// Unloading hooks do not run here; unload_all_now is the call that runs them.
SceneManager::~SceneManager() {
    m_process_sequences.reset();
    while (!m_scenes.empty())
        m_scenes.pop_back();
    m_persistent.reset();
    std::erase(live_managers(), this);
}

SceneManager* SceneManager::current() {
    auto& managers = live_managers();
    return managers.empty() ? nullptr : managers.back();
}

std::optional<int> SceneManager::build_index(std::string_view name) const {
    for (std::size_t i = 0; i < m_build_order.size(); ++i)
        if (m_build_order[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

Scene* SceneManager::load_scene(std::string_view name, SceneLoadMode mode) {
    return build_scene(std::string(name), mode);
}

Scene* SceneManager::load_scene(int build_index, SceneLoadMode mode) {
    if (build_index < 0 || static_cast<std::size_t>(build_index) >= m_build_order.size()) {
        log_error("no scene with build index " + std::to_string(build_index));
        return nullptr;
    }
    return build_scene(m_build_order[static_cast<std::size_t>(build_index)], mode);
}

Scene* SceneManager::build_scene(const std::string& name, SceneLoadMode mode) {
    const auto index = build_index(name);
    if (!index) {
        log_error("scene '" + name + "' is not in the build order");
        return nullptr;
    }
    const std::string path = scene_path(name);
    auto text = m_assets.read_text(path);
    if (!text) {
        log_error("scene file not found: " + path);
        return nullptr;
    }
    auto parsed = parse_scene(*text);
    if (!parsed.ok()) {
        log_error("scene file " + path + " is malformed: " + parsed.error);
        return nullptr;
    }
    // This only marks the old scenes. They stay in m_scenes beside the new one until the frame
    // ends, while active_scene already skips them.
    if (mode == SceneLoadMode::Single)
        for (auto& scene : m_scenes)
            unload_scene(*scene);
    auto scene = std::make_unique<Scene>(name, *index);
    for (auto& root : parsed.roots)
        scene->add_root(std::move(root));
    Scene& added = *scene;
    m_scenes.push_back(std::move(scene));
    log_info("scene loaded: " + name);
    start_scene(added);
    // A started hook may have destroyed the scene through unload_all_now. loaded() only compares
    // addresses, so asking is fine even then.
    return loaded(&added) ? &added : nullptr;
}

void SceneManager::start_scene(Scene& scene) {
    run_hooks(m_started_hooks, scene);
}

std::shared_ptr<SceneLoad> SceneManager::load_scene_in_background(std::string_view name, SceneLoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    load->m_name = std::string(name);
    load->m_mode = mode;
    // Counted by scene_count from this moment, before anything has been read.
    m_pending_loads.push_back(load);
    m_process_sequences->start(background_load(load));
    return load;
}

Sequence SceneManager::background_load(std::shared_ptr<SceneLoad> load) {
    co_await next_frame();
    // Taken off the pending list before build_scene adds the scene, so scene_count does not count
    // it twice.
    std::erase(m_pending_loads, load);
    load->m_scene = build_scene(load->m_name, load->m_mode);
    // Set after a failure too, with a null scene, so that waiters do not hang.
    load->m_done = true;
}

void SceneManager::unload_scene(Scene& scene) {
    // A second request in the same frame is ignored, so only one callback is queued per scene.
    if (!loaded(&scene) || unloading(scene))
        return;
    m_unloading.push_back(&scene);
    // The callback may run after the manager is gone, hence the weak token. The target pointer is
    // only compared with the list, not dereferenced.
    m_loop.defer_to_frame_end([this, life = std::weak_ptr<int>(m_life), target = &scene] {
        if (!life.expired())
            finish_unload(target);
    });
}

// Destroys all scenes at once, newest first, including any that hooks load meanwhile. Callbacks
// queued earlier by unload_scene later find no matching scene and return.
void SceneManager::unload_all_now() {
    while (!m_scenes.empty()) {
        const Scene* last = m_scenes.back().get();
        if (!unloading(*last))
            m_unloading.push_back(last);
        finish_unload(last);
        // Gone even when a hook moved it in the list.
        if (!m_scenes.empty() && m_scenes.back().get() == last)
            m_scenes.pop_back();
    }
    m_unloading.clear();
}

bool SceneManager::unloading(const Scene& scene) const {
    return std::find(m_unloading.begin(), m_unloading.end(), &scene) != m_unloading.end();
}

bool SceneManager::loaded(const Scene* scene) const {
    return std::any_of(m_scenes.begin(), m_scenes.end(),
                       [scene](const auto& held) { return held.get() == scene; });
}

void SceneManager::finish_unload(const Scene* target) {
    auto found = std::find_if(m_scenes.begin(), m_scenes.end(),
                              [target](const auto& held) { return held.get() == target; });
    if (found == m_scenes.end())
        return;
    run_hooks(m_unloading_hooks, **found);
    // Find it again: a hook may have changed the list.
    found = std::find_if(m_scenes.begin(), m_scenes.end(),
                         [target](const auto& held) { return held.get() == target; });
    if (found == m_scenes.end())
        return;
    // Ownership moves to a local, so the scene is destroyed on return, when the list and the marks
    // no longer mention it.
    std::unique_ptr<Scene> scene = std::move(*found);
    m_scenes.erase(found);
    std::erase(m_unloading, target);
    log_info("scene unloaded: " + scene->name());
}

// Includes scenes marked for unloading as well as pending loads; switch_scene_steps relies on this
// to run one switch after another.
std::size_t SceneManager::scene_count() const {
    return m_scenes.size() + m_pending_loads.size();
}

std::vector<Scene*> SceneManager::loaded_scenes() const {
    std::vector<Scene*> result;
    for (auto& scene : m_scenes)
        result.push_back(scene.get());
    return result;
}

// The earliest loaded scene that is not marked, so during a switch the outgoing one stays active
// until its unload is requested.
Scene* SceneManager::active_scene() const {
    for (auto& scene : m_scenes)
        if (!unloading(*scene))
            return scene.get();
    return nullptr;
}

Scene* SceneManager::find_scene(std::string_view name) const {
    for (auto& scene : m_scenes)
        if (scene->name() == name)
            return scene.get();
    return nullptr;
}

void SceneManager::keep_across_scenes(Node& node) {
    if (node.scene() == m_persistent.get() && !node.parent())
        return;
    std::unique_ptr<Node> moved;
    if (node.parent())
        moved = node.detach();
    else if (Scene* scene = node.scene())
        moved = scene->detach_root(node);
    if (!moved) {
        log_error("keep_across_scenes: '" + node.name() + "' belongs to no scene");
        return;
    }
    m_persistent->add_root(std::move(moved));
}

// Cancelling only empties the function; run_hooks erases the entry later. A hook can thus be
// cancelled while the list is being run.
Subscription SceneManager::add_hook(std::vector<std::shared_ptr<Hook>>& hooks,
                                    std::function<void(Scene&)> hook) {
    auto entry = std::make_shared<Hook>(Hook{std::move(hook)});
    hooks.push_back(entry);
    return Subscription([weak = std::weak_ptr<Hook>(entry)] {
        if (auto live = weak.lock())
            live->run = nullptr;
    });
}

void SceneManager::run_hooks(std::vector<std::shared_ptr<Hook>>& hooks, Scene& scene) {
    std::erase_if(hooks, [](const auto& hook) { return !hook->run; });
    // Hooks added during the run go into the real list and wait for the next event, without
    // disturbing this loop.
    auto snapshot = hooks;
    for (auto& hook : snapshot) {
        if (!hook->run)
            continue;
        // A copy, so a hook that cancels itself does not destroy the function being executed.
        auto run = hook->run;
        run(scene);
    }
}

Subscription SceneManager::on_scene_started(std::function<void(Scene&)> hook) {
    return add_hook(m_started_hooks, std::move(hook));
}

Subscription SceneManager::on_scene_unloading(std::function<void(Scene&)> hook) {
    return add_hook(m_unloading_hooks, std::move(hook));
}

void SceneManager::visit_live_nodes(const std::function<void(Node&)>& visitor) const {
    for (Scene* scene : loaded_scenes())
        if (loaded(scene))
            scene->visit(visitor);
    m_persistent->visit(visitor);
}

Sequence SceneManager::switch_scene_steps(std::string name) {
    // 1. A switch still in progress keeps two scenes loaded: wait for it to finish.
    co_await wait_until([this] { return scene_count() <= 1; });
    Scene* outgoing = active_scene();
    // 2. Load alongside.
    auto load = load_scene_in_background(name, SceneLoadMode::Additive);
    co_await wait_until([&load] { return load->done(); });
    if (!load->scene()) {
        log_error("scene switch to '" + name + "' failed; staying");
        co_return;
    }
    if (!outgoing || !loaded(outgoing))
        co_return;
    // 3. Mute the outgoing scene, 4. unload it once it is muted.
    auto* listener = outgoing->find_component<AudioListener>();
    if (listener)
        listener->set_muted(true);
    // The listener may be destroyed while this waits; the reference then yields null, which ends
    // the wait.
    Ref<AudioListener> listener_ref = listener ? ref_of(*listener) : Ref<AudioListener>();
    co_await wait_until([&listener_ref] {
        auto* live = listener_ref.get();
        return !live || live->muted();
    });
    if (loaded(outgoing))
        unload_scene(*outgoing);
}

SequenceHandle SceneManager::switch_scene(std::string name) {
    return m_process_sequences->start(switch_scene_steps(std::move(name)));
}

} // namespace holdem::core
