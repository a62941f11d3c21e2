/*
 * Runs the start-up steps in a fixed order and ends by switching to the login scene. wire_startup
 * listens for scene starts, open_startup_screen attaches an InitScript to InitScene, and Start
 * does the work, reporting each step to the log and to the optional callback. Saved settings have
 * to be loaded before the layout is read, since the layout decides both the orientation and which
 * login scene opens.
 */
#include "client/core/startup/init_script.h"

#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/startup/scene_flow.h"
#include "common/log.h"

#include <string>

namespace holdem::core {

namespace {

// Any code other than English or Korean reads as Chinese, including an unknown one.
std::string_view language_name(std::int32_t language) {
    if (language == language_english)
        return "English";
    if (language == language_korean)
        return "Korean";
    return "Chinese";
}

} // namespace

std::string_view startup_step_name(StartupStep step) {
    switch (step) {
    case StartupStep::Translations:
        return "translations";
    case StartupStep::ConnectionFlags:
        return "connection flags";
    case StartupStep::Settings:
        return "settings";
    case StartupStep::Orientation:
        return "orientation";
    case StartupStep::OpenLogin:
        return "open login";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn about a new step left unnamed.
    return "?";
}

InitScript::InitScript(GameData& data, SceneManager& scenes, StartupHooks hooks, StartupReport report)
    : m_data(data), m_scenes(scenes), m_hooks(std::move(hooks)), m_report(std::move(report)) {}

void InitScript::report(StartupStep step, std::string_view detail) const {
    log_info("Start-up " + std::string(startup_step_name(step)) + ": " + std::string(detail));
    if (m_report)
        m_report(step, detail);
}

SequenceHandle InitScript::Start() {
    // Neither a missing hook nor a failed load stops start-up; the outcome is only reported.
    if (!m_hooks.load_translation_table)
        report(StartupStep::Translations, "no translation table hook");
    else
        report(StartupStep::Translations,
               m_hooks.load_translation_table() ? "loaded" : "failed, keys shown as they are");

    // The login screen opens without a message and asks the server state itself.
    m_data.Network_Connection = true;
    m_data.Server_Sate = true;
    report(StartupStep::ConnectionFlags, "network and server state assumed open");

    // Fills the save data that flow.layout() and the language name read below, so it cannot move
    // after them.
    m_data.Game_Info_Load();
    SceneFlow flow(m_data, m_scenes);
    const Layout layout = flow.layout();
    // Korean with isHorizontalMode false gives "Korean, vertical", and the orientation step then
    // reports "portrait".
    const std::string settings = std::string(language_name(m_data.m_ClientSaveData().GameSystemLanguage)) +
                                 ", " + (layout == Layout::Horizontal ? "horizontal" : "vertical");
    report(StartupStep::Settings, settings);

    if (m_hooks.set_orientation)
        m_hooks.set_orientation(layout);
    report(StartupStep::Orientation, layout == Layout::Horizontal ? "landscape" : "portrait");

    // Reported before the switch is requested, so this step means login is being opened, not that
    // it is already showing.
    report(StartupStep::OpenLogin, enum_name(login_scene(layout)));
    return flow.open_login();
}

InitScript& open_startup_screen(Scene& scene, GameData& data, SceneManager& scenes, StartupHooks hooks,
                                StartupReport report) {
    Node& controller = scene.add_root("InitScript");
    InitScript& script = controller.add<InitScript>(data, scenes, std::move(hooks), std::move(report));
    script.Start();
    return script;
}

Subscription wire_startup(SceneManager& scenes, GameData& data, StartupHooks hooks, StartupReport report) {
    return scenes.on_scene_started(
        [&scenes, &data, hooks = std::move(hooks), report = std::move(report)](Scene& scene) {
            // The lambda is not mutable, so hooks and report are copied on each call and remain
            // intact if InitScene starts again. scenes and data are held by reference and must
            // outlive the subscription.
            if (scene.name() == enum_name(Scene_Index::InitScene))
                open_startup_screen(scene, data, scenes, hooks, report);
        });
}

} // namespace holdem::core
