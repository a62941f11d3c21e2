#include "client/app/runtime/lobby_shell.h"

#include "client/core/scene/components/label.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/dual_login_check.h"
#include "common/log.h"

namespace holdem::app {
namespace {

void set_label(core::Scene& scene, std::string_view name, std::string text) {
    core::Node* node = scene.find_by_name(name);
    auto* label = node ? node->get<core::Label>() : nullptr;
    if (label)
        label->set_text(std::move(text));
}

} // namespace

core::Subscription attach_lobby_shell(core::SceneManager& scenes, core::GameData& data,
                                      net::DualLoginCheck& watchdog, std::function<void(bool)> set_busy) {
    return scenes.on_scene_started([&data, &watchdog, set_busy](core::Scene& scene) {
        if (!net::is_lobby_scene(scene.name()))
            return;
        watchdog.CheckStart();
        if (set_busy)
            set_busy(false);
        // Player-written text: shown as plain text, never as markup.
        const std::string nickname = core::escape_rich_text(data.User_Name.value_or(""));
        set_label(scene, "Nickname", nickname);
        set_label(scene, "Money", core::N0(data.User_Total_Money));
        log_info("lobby: " + data.User_Name.value_or("") + " with " + core::N0(data.User_Total_Money));
    });
}

} // namespace holdem::app
