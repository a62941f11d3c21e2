/*
 * Drives start-up by ticking a local frame loop until login is the only scene loaded or the frame
 * limit is reached. Settings are attached first, then the scene listeners, and only then is
 * InitScene loaded, because its start event is what launches the controller. Progress lines go
 * both to the optional print callback and into the result.
 */
#include "client/core/startup/headless_startup.h"

#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"

namespace holdem::core {

namespace {

std::vector<std::string> build_order() {
    // Scene names follow the order of the Scene_Index entries.
    std::vector<std::string> names;
    for (const auto& [scene, name] : enum_entries(Scene_Index{}))
        names.emplace_back(name);
    return names;
}

bool is_login(const Scene* scene) {
    if (!scene)
        return false;
    // A scene whose name is no Scene_Index entry matches neither login value.
    auto index = enum_from_name<Scene_Index>(scene->name());
    return index == Scene_Index::H_LogIn || index == Scene_Index::V_LogIn;
}

} // namespace

HeadlessStartupResult run_headless_startup(GameData& data, const HeadlessStartupOptions& options) {
    HeadlessStartupResult result;
    auto say = [&](std::string line) {
        if (options.print)
            options.print(line);
        // The move must come last, since print reads the same string.
        result.lines.push_back(std::move(line));
    };
    if (!options.preferences) {
        say("no preference store");
        return result;
    }
    // Must precede the scene load: the start-up controller loads the saved settings and picks the
    // login layout from them.
    data.attach_settings(*options.preferences, system_language_from_locale(options.device_locale));

    FrameLoop loop;
    FileAssetSource assets(options.assets_root);
    SceneManager scenes(loop, assets, build_order());
    // Both subscriptions are declared after the scene manager they refer to, so they are destroyed
    // before it.
    auto started = scenes.on_scene_started([&](Scene& scene) { say("scene started: " + scene.name()); });
    auto startup = wire_startup(scenes, data, options.hooks, [&](StartupStep step, std::string_view detail) {
        say(std::string(startup_step_name(step)) + ": " + std::string(detail));
    });

    if (!scenes.load_scene(enum_name(Scene_Index::InitScene))) {
        say("start-up scene could not be loaded from " + options.assets_root.string());
        return result;
    }
    // Login may become active while another scene is still loaded; the count of 1 waits for that
    // one to go. The default limit of 600 frames at 1/60 second covers 10 simulated seconds.
    while (result.frames < options.frame_limit &&
           !(is_login(scenes.active_scene()) && scenes.scene_count() == 1)) {
        loop.tick(options.frame_seconds);
        ++result.frames;
    }
    Scene* active = scenes.active_scene();
    result.final_scene = active ? active->name() : "";
    result.reached_login = is_login(active);
    say(result.reached_login
            ? "reached " + result.final_scene + " after " + std::to_string(result.frames) + " frames"
            : "did not reach the login scene (active: " + result.final_scene + ")");
    return result;
}

} // namespace holdem::core
