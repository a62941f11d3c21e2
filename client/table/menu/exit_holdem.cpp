/*
 * Asks for confirmation before quitting the application. `Bind` finds the views and connects three
 * buttons: one opens the panel with a question chosen at that moment, one quits through the
 * device, and one hides the panel again. `Bind` must come first, since `Confirm` does nothing
 * without a device.
 */
#include "client/table/menu/exit_holdem.h"

#include "client/core/device.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/present/localisation/translation_instance.h"

namespace holdem::table {

std::vector<std::string> ExitHoldem::Bind(core::Device& device, std::function<bool()> downloading) {
    m_device = &device;
    m_downloading = std::move(downloading);
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    exitHoldemPanel = views.node("exitHoldemPanel");
    exitHoldemText = views.get<core::Label>("exitHoldemText");
    // Old subscriptions go first, so that binding again does not leave a press handled twice.
    m_clicks.clear();
    auto hook = [this, &views](std::string_view name, void (ExitHoldem::*press)()) {
        if (auto button = views.get<core::Button>(name))
            m_clicks.push_back(button->on_click().subscribe([this, press] { (this->*press)(); }));
    };
    hook("exitHoldemButton", &ExitHoldem::Show);
    hook("exitHoldemConfirm", &ExitHoldem::Confirm);
    hook("exitHoldemCancel", &ExitHoldem::Cancel);
    return views.missing();
}

void ExitHoldem::Show() {
    // Asked again at each opening; an empty function counts as no download.
    const bool downloading = m_downloading && m_downloading();
    core::set_text(exitHoldemText, present::TranslationInstance::instance().Item(
                                       downloading ? exit_while_downloading : exit_question));
    core::set_shown(exitHoldemPanel, true);
}

void ExitHoldem::Confirm() {
    if (m_device)
        m_device->quit();
}

void ExitHoldem::Cancel() {
    core::set_shown(exitHoldemPanel, false);
}

} // namespace holdem::table
