#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/session/enums.h"

#include <functional>
#include <string_view>

namespace holdem::core {

struct GameData;
class Scene;
class SceneManager;

// What start-up needs from the presentation layer, filled by the front end (or a test).
struct StartupHooks {
    // Loads the translation table (asset "TranslationString"); false when it could not.
    std::function<bool()> load_translation_table;
    // Turns the screen for the layout.
    std::function<void(Layout)> set_orientation;
};

enum class StartupStep { Translations, ConnectionFlags, Settings, Orientation, OpenLogin };

std::string_view startup_step_name(StartupStep step);

// Told about each step as it is done, with a short detail ("loaded", "Korean, vertical", ...).
using StartupReport = std::function<void(StartupStep, std::string_view detail)>;

// The start-up scene's controller: translations, connection flags, settings, orientation, then
// the switch to the layout's login scene.
class InitScript : public Component {
public:
    InitScript(GameData& data, SceneManager& scenes, StartupHooks hooks, StartupReport report);

    // Runs the steps; the returned handle ends when the login scene has replaced the start-up one.
    SequenceHandle Start();

private:
    void report(StartupStep step, std::string_view detail) const;
    GameData& m_data;
    SceneManager& m_scenes;
    StartupHooks m_hooks;
    StartupReport m_report;
};

// Puts an InitScript on the start-up scene as it starts, and runs it.
InitScript& open_startup_screen(Scene& scene, GameData& data, SceneManager& scenes, StartupHooks hooks,
                                StartupReport report);

// Opens the start-up screen whenever the start-up scene starts.
Subscription wire_startup(SceneManager& scenes, GameData& data, StartupHooks hooks, StartupReport report);

} // namespace holdem::core
