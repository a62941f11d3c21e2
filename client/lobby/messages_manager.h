#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "common/json_text.h"

#include <array>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
class Label;
class TextField;
class Toggle;
} // namespace holdem::core

namespace holdem::lobby {

class Lobby;

// `Messages_Manager`: the mail box, the news panel's second tab: the player's mail four to a page,
// one open at a time, read marks sent to the server, ticked mail deleted, and new mail sent to a
// player by nickname.
//
// Nodes below its page: Slot_0 .. Slot_3 (the rows: a button whose image is the highlight, with the
// children 0 tick box, 1 icon, 2 sender, 3 subject, 4 lifetime), Archive_Message, L_Arrow, R_Arrow,
// SelectAll, Delete, Write (shows the send panel), From, Subject, Time, Content (the open mail),
// SendPanel with IF_To, IF_Title, IF_Content, Length, ErrorText, Send and SendClose.
class Messages_Manager : public core::Component {
public:
    static constexpr int rows = 4;
    static constexpr int body_limit = 230;

    std::vector<std::string> Bind(Lobby& lobby);

    // Opens or reloads the mail box from the server.
    void Setting();
    // The news panel closes: the badge shows while unread mail is left.
    void Cancel();
    void OpenMassage(int row);
    void Page(int step);
    void Select();
    void ToggleCheck(int row);
    void Delete();
    void SandClick();
    void Closed();
    void Sand();
    void SandContent(const std::string& text);

    Json Message_Data = Json::array();
    int PageIndex = 0;
    int PrevOpenMessge = -1;

    // The number list "Message/DeleteMessage.php" gets for the ticked mail: each number after ", ",
    // less the first character (" 12, 15"); empty when nothing is ticked.
    static std::string delete_list(const Json& messages);

private:
    struct Row {
        core::Ref<core::Button> button;
        core::Ref<core::Toggle> toggle;
        core::NodeRef icon;
        core::Ref<core::Label> name;
        core::Ref<core::Label> title;
        core::Ref<core::Label> expire;
    };

    void reset();
    void MessagesLoad();
    void Read(int row, bool isRead);
    void highlight(int row, double alpha);
    std::string ExpireTime(const Json& message) const;
    int count() const { return static_cast<int>(Message_Data.size()); }
    core::Sequence load();
    core::Sequence delete_ticked(std::string numbers);
    core::Sequence send(std::string to, std::string subject, std::string body);
    core::Sequence mark_read(std::string number);

    Lobby* m_lobby = nullptr;
    std::array<Row, rows> Slot;
    core::Ref<core::Label> Archive_Message;
    core::NodeRef Panel;
    core::Ref<core::Label> From;
    core::Ref<core::Label> Title;
    core::Ref<core::Label> Time;
    core::Ref<core::Label> Content;
    core::Ref<core::Button> L_Arrow;
    core::Ref<core::Button> R_Arrow;
    core::Ref<core::TextField> IF_To;
    core::Ref<core::TextField> IF_Title;
    core::Ref<core::TextField> IF_Content;
    core::NodeRef ErrorText;
    core::Ref<core::Label> Length;
    core::SequenceHandle m_loading;
    bool m_sending = false;
    std::vector<core::Subscription> m_hooks;
};

} // namespace holdem::lobby
