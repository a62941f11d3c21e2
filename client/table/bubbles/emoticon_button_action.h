#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
class Image;
class Label;
struct GameData;
} // namespace holdem::core

namespace holdem::table {

class EmoticonButton;
class SeatView;

// `EmoticonButtonAction`: the table's emoticon and speech picker, on its own node. A choice is only
// queued: the bubble shows when the server's echo comes back, on every client alike.
//
// Nodes bound below the picker's node: openEmoticonPanelButton (Button), emoticonPanel,
// emoticonListButton and speechListButton (Buttons with their background Image),
// emoticonListButtonText and speechListButtonText (Labels), emoticonListPanel, speechListPanel,
// emoticonButton_0.. and speechButton_0.. (EmoticonButtons with a Button, as many as the scene has).
class EmoticonButtonAction : public core::Component {
public:
    struct Services {
        core::GameData& data;
        // Queues the packet of that name.
        std::function<void(std::string name)> queue;
        // The local seat's view, whose bubbles block a second send.
        std::function<SeatView*()> local_seat;
    };

    // Binds the views and hooks the buttons up; returns the names that were missing.
    std::vector<std::string> Bind(Services services);

    core::Ref<core::Button> openEmoticonPanelButton;
    core::NodeRef emoticonPanel;
    core::Ref<core::Button> emoticonListButton;
    core::Ref<core::Label> emoticonListButtonText;
    core::NodeRef emoticonListPanel;
    core::Ref<core::Button> speechListButton;
    core::Ref<core::Label> speechListButtonText;
    core::NodeRef speechListPanel;
    std::vector<core::Ref<EmoticonButton>> emoticonButtons;
    std::vector<core::Ref<EmoticonButton>> speechButtons;

    core::Button* OpenEmoticonPanelButton() const { return openEmoticonPanelButton.get(); }
    // Usable while seated; a watcher cannot send.
    void set_usable(bool usable);

    void OnOpenEmoticonPanelButtonClick();
    void OnListButtonClick(bool isEmoticonButton);
    void OnEmoticonButtonClick(int buttonNum);
    void OnSpeechButtonClick(int buttonNum);

private:
    enum class Kind { Emoticon, Speech };
    void send(Kind kind, int buttonNum);

    std::optional<Services> m_services;
    std::vector<core::Subscription> m_clicks;
};

} // namespace holdem::table
