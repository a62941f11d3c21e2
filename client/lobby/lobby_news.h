#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "common/json_text.h"

#include <string>
#include <vector>

namespace holdem::core {
class Image;
class Label;
class ScrollView;
} // namespace holdem::core

namespace holdem::lobby {

class Lobby;
class Messages_Manager;

// `Lobby_News`: the news panel, the operator's notices on its first tab and the mail box on the
// second.
//
// Nodes below the panel: Table (the tab header image), News and Messages (the two pages; the mail
// box sits on Messages), NewsText and MessagesText (the tab captions), the tab buttons named after
// their header sprite ("News_2D", "Messages_2D"), NoticeScroll (the notice list) whose content holds
// the row templates NoticeAt (a title row, a button with a "Title" label) and NoticeContents (a
// hidden body row with a "Contents" label) as its first two children, NewsPanelClose.
class Lobby_News : public core::Component {
public:
    // Gap between the rows of the notice list.
    static constexpr double row_gap = 8;

    std::vector<std::string> Bind(Lobby& lobby, Messages_Manager* messages);

    // Shows the panel and asks for the notices again.
    void Show();
    void OnMenuClick(const std::string& item);
    void NoticeAt_Clieck(core::Node& titleRow);
    void CancelClick();

    std::string Newest;
    std::string PrevItem = "News";
    bool IsNews = true;
    bool IsMessages = false;
    int PrevIndex = -1;

    // The title rows built from the last notice list, in order.
    std::vector<core::Node*> notice_rows() const;

private:
    core::Sequence load_notices();
    void build(const Json& notices);
    void relayout();
    core::Sequence scroll_to(int titleIndex);
    core::Node* live_sibling(const core::Node& parent, int index) const;
    int live_index(const core::Node& child) const;

    Lobby* m_lobby = nullptr;
    Messages_Manager* m_messages = nullptr;
    core::Ref<core::Image> Table;
    core::NodeRef News;
    core::NodeRef Messages;
    core::Ref<core::Label> NewsText;
    core::Ref<core::Label> MessagesText;
    core::NodeRef NoticeAt;
    core::NodeRef NoticeContents;
    core::Ref<core::ScrollView> NoticeScroll;
    core::SequenceHandle m_loading;
    core::SequenceHandle m_scrolling;
    std::vector<core::Subscription> m_hooks;
    std::vector<core::Subscription> m_row_clicks;
};

} // namespace holdem::lobby
