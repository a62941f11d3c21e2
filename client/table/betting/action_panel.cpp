#include "client/table/betting/action_panel.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/screen/view_binder.h"
#include "client/table/betting/bet_panel_host.h"

namespace holdem::table {

std::vector<std::string> ActionPanel::Bind(BetPanelHost& host, ActionPanelSprites pictures) {
    m_host = &host;
    sprites = std::move(pictures);
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    m_hooks.clear();
    for (int k = 0; k < 3; ++k) {
        const std::string index = std::to_string(k);
        actionButton[k] = views.get<core::Button>("actionButton_" + index);
        actionText[k] = views.get<core::Label>("actionText_" + index);
        actionImg[k] = views.get<core::Image>("actionImg_" + index);
        if (actionButton[k])
            m_hooks.push_back(
                actionButton[k]->on_click().subscribe([this, k] { m_host->OnClickActionButton(k); }));
    }
    callMoney = views.get<core::Label>("callMoney");
    return views.missing();
}

void ActionPanel::SetInteractable(bool usable) {
    std::array<std::string, 3> pictures = usable ? sprites.actionSpriteTrue : sprites.actionSpriteFalse;
    if (usable && actionText[1] && actionText[1]->plain_text() == "CALL") {
        pictures[1] = sprites.actionSpriteCall;
        pictures[2] = sprites.actionSpriteRaise;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (actionButton[k])
            actionButton[k]->set_interactable(usable);
        if (actionImg[k])
            actionImg[k]->set_sprite(pictures[k]);
    }
    m_host->SetPreActionTogglesShown(!usable);
}

} // namespace holdem::table
