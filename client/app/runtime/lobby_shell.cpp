/*
 * Reacts to each scene start and, in lobby scenes only, starts the watchdog, clears the busy state
 * and fills the scene's named nodes from the session data. The helpers tolerate missing nodes, so
 * a layout may leave parts out.
 */
#include "client/app/runtime/lobby_shell.h"

#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"

namespace holdem::app {
namespace {

// A missing node, or one without a Label, leaves the scene unchanged.
void set_label(core::Scene& scene, std::string_view name, std::string text) {
    core::Node* node = scene.find_by_name(name);
    auto* label = node ? node->get<core::Label>() : nullptr;
    if (label)
        label->set_text(std::move(text));
}

// The character number becomes its enum name, which completes the sprite's path under
// "Character_2D/". Without a sprite the image keeps what it shows.
void set_portrait(core::Scene& scene, std::int32_t character) {
    core::Node* node = scene.find_by_name("Portrait");
    auto* image = node ? node->get<core::Image>() : nullptr;
    const auto name = core::enum_name(static_cast<core::Character_Name>(character));
    auto sprite = present::AssetBundleLoader::instance().GetAssetBundleSprite(
        "Character_2D/" + std::string(name), false);
    if (image && sprite)
        image->set_sprite(*sprite);
}

} // namespace

core::Subscription attach_lobby_shell(core::SceneManager& scenes, core::GameData& data,
                                      net::DualLoginCheck& watchdog, std::function<void(bool)> set_busy) {
    // The data is read when a lobby starts, not when the hook is attached, so a later return shows
    // the current money. Data and watchdog are held by reference and must outlive the
    // subscription.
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
        set_portrait(scene, data.User_Character);
        log_info("lobby: " + data.User_Name.value_or("") + " with " + core::N0(data.User_Total_Money));
    });
}

} // namespace holdem::app
