#include "client/lobby/lobby.h"

#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"

namespace holdem::lobby {

Lobby::Lobby(LobbyServices services) : core::Screen(services.screen), m_services(std::move(services)) {}

void Lobby::bind(core::ViewBinder& views) {
    User_Name = views.get<core::Label>("Nickname");
    User_Money = views.get<core::Label>("Money");
    m_portrait = views.get<core::Image>("Portrait");
}

void Lobby::opened() {
    auto& data = m_services.data;
    m_services.watchdog.CheckStart();
    if (m_services.set_busy)
        m_services.set_busy(false);
    // Player-written text: shown as plain text, never as markup.
    if (User_Name)
        User_Name->set_text(core::escape_rich_text(data.User_Name.value_or("")));
    if (User_Money)
        User_Money->set_text(core::N0(data.User_Total_Money));
    show_portrait();
    log_info("lobby: account " + data.User_Account_ID.value_or(""));
}

void Lobby::show_portrait() {
    const auto character = core::enum_name(static_cast<core::Character_Name>(m_services.data.User_Character));
    auto sprite = m_services.assets.GetAssetBundleSprite("Character_2D/" + std::string(character), false);
    if (m_portrait && sprite)
        m_portrait->set_sprite(*sprite);
}

Lobby& open_lobby_screen(core::Scene& scene, LobbyServices services) {
    return core::screen_host(scene, "Lobby").add<Lobby>(std::move(services));
}

} // namespace holdem::lobby
