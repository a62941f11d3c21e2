/*
 * Drives the picker: Bind finds the views and hooks the presses up, the open button toggles the
 * panel, and the two tabs swap the lists inside it. A press on an entry carries its position in
 * the list to send, which closes the panel, checks that the choice may go out, writes the value
 * into the game data and queues the packet. Until Bind has run there are no services, and send
 * does no more than close the panel.
 */
#include "client/table/bubbles/emoticon_button_action.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/table/bubbles/emoticon_button.h"
#include "client/table/seats/seat_view.h"
#include "common/protocol/event_names.h"

namespace holdem::table {
namespace {

constexpr core::Color tab_white{1, 1, 1, 1};
constexpr core::Color tab_black{0, 0, 0, 1};

// The picker's buttons "<field>_0" up to the first number the scene lacks.
std::vector<core::Ref<EmoticonButton>> picker_entries(core::ViewBinder& views, core::Node& root,
                                                      const std::string& field) {
    // The list's size doubles as the next number to look for, so an entry's position equals the
    // number in its name. With _0, _1 and _3 in the scene the result has two entries, since the
    // gap at _2 ends the search.
    std::vector<core::Ref<EmoticonButton>> entries;
    if (auto first = views.get<EmoticonButton>(field + "_0"))
        entries.push_back(first);
    else
        return entries;
    // Looked up directly and not through the binder: the row has to end somewhere, and that end
    // must not count as a missing view.
    while (core::Node* next = root.find_by_name(field + "_" + std::to_string(entries.size()))) {
        auto* entry = next->get<EmoticonButton>();
        if (!entry)
            break;
        entries.push_back(core::ref_of(*entry));
    }
    return entries;
}

// The chosen tab is white with black text and cannot be pressed again; the other is the reverse.
void paint_tab(const core::Ref<core::Button>& tab, const core::Ref<core::Label>& caption, bool chosen) {
    // Button, background and caption are each optional; a scene without one still gets the others
    // painted.
    if (core::Button* button = tab.get()) {
        button->set_interactable(!chosen);
        if (auto* background = button->node().get<core::Image>())
            background->set_color(chosen ? tab_white : tab_black);
    }
    if (caption)
        caption->set_color(chosen ? tab_black : tab_white);
}

} // namespace

std::vector<std::string> EmoticonButtonAction::Bind(Services services) {
    m_services.emplace(std::move(services));
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    openEmoticonPanelButton = views.get<core::Button>("openEmoticonPanelButton");
    emoticonPanel = views.node("emoticonPanel");
    emoticonListButton = views.get<core::Button>("emoticonListButton");
    emoticonListButtonText = views.get<core::Label>("emoticonListButtonText");
    emoticonListPanel = views.node("emoticonListPanel");
    speechListButton = views.get<core::Button>("speechListButton");
    speechListButtonText = views.get<core::Label>("speechListButtonText");
    speechListPanel = views.node("speechListPanel");
    emoticonButtons = picker_entries(views, node(), "emoticonButton");
    speechButtons = picker_entries(views, node(), "speechButton");

    // Without this a second Bind would leave the earlier subscriptions in place, and one press
    // would act twice.
    m_clicks.clear();
    // A null button is skipped, so an incomplete scene still gets the rest of its buttons hooked
    // up.
    auto hook = [this](core::Button* button, std::function<void()> press) {
        if (button)
            m_clicks.push_back(button->on_click().subscribe(std::move(press)));
    };
    hook(openEmoticonPanelButton.get(), [this] { OnOpenEmoticonPanelButtonClick(); });
    hook(emoticonListButton.get(), [this] { OnListButtonClick(true); });
    hook(speechListButton.get(), [this] { OnListButtonClick(false); });
    // The handlers capture the position, not the entry, so both lists must keep their order after
    // Bind; send checks the position again.
    for (std::size_t k = 0; k < emoticonButtons.size(); ++k)
        hook(emoticonButtons[k]->node().get<core::Button>(),
             [this, k] { OnEmoticonButtonClick(static_cast<int>(k)); });
    for (std::size_t k = 0; k < speechButtons.size(); ++k)
        hook(speechButtons[k]->node().get<core::Button>(),
             [this, k] { OnSpeechButtonClick(static_cast<int>(k)); });
    return views.missing();
}

void EmoticonButtonAction::set_usable(bool usable) {
    if (openEmoticonPanelButton)
        openEmoticonPanelButton->set_interactable(usable);
    // Closing the panel matters because its entries stay pressable: only the open button is
    // disabled here. Becoming usable again does not reopen it.
    if (!usable)
        core::set_shown(emoticonPanel, false);
}

void EmoticonButtonAction::OnOpenEmoticonPanelButtonClick() {
    core::set_shown(emoticonPanel, !core::shown(emoticonPanel));
}

// Both tabs and both lists are set on each call, so the result does not depend on which tab was
// chosen before. Bind chooses no tab; until the first press the scene's own state stands.
void EmoticonButtonAction::OnListButtonClick(bool isEmoticonButton) {
    paint_tab(emoticonListButton, emoticonListButtonText, isEmoticonButton);
    paint_tab(speechListButton, speechListButtonText, !isEmoticonButton);
    core::set_shown(emoticonListPanel, isEmoticonButton);
    core::set_shown(speechListPanel, !isEmoticonButton);
}

void EmoticonButtonAction::OnEmoticonButtonClick(int buttonNum) {
    send(Kind::Emoticon, buttonNum);
}

void EmoticonButtonAction::OnSpeechButtonClick(int buttonNum) {
    send(Kind::Speech, buttonNum);
}

void EmoticonButtonAction::send(Kind kind, int buttonNum) {
    // Comes before the checks, so the panel closes even when the choice is then refused.
    core::set_shown(emoticonPanel, false);
    if (!m_services)
        return;
    const auto& entries = kind == Kind::Emoticon ? emoticonButtons : speechButtons;
    // The reference can be empty although the position is in range, when the entry's node has gone
    // since Bind.
    if (buttonNum < 0 || buttonNum >= static_cast<int>(entries.size()) || !entries[buttonNum])
        return;
    // One bubble of each kind at a time: the own bubble still showing blocks the next send.
    if (SeatView* seat = m_services->local_seat ? m_services->local_seat() : nullptr;
        seat && core::shown(kind == Kind::Emoticon ? seat->emoticonBubble : seat->speechBubble))
        return;
    // The queue is handed only the packet's name, so the value has to be in the game data before
    // the call.
    const std::string& value = entries[buttonNum]->ButtonValue();
    if (kind == Kind::Emoticon) {
        m_services->data.Room_Emoticon = value;
        m_services->queue(protocol::event::EMOTICON);
    } else {
        m_services->data.Room_Speeching = value;
        m_services->queue(protocol::event::SPEECH);
    }
}

} // namespace holdem::table
