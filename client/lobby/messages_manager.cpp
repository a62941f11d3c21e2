/*
 * Runs the mail box: it lists the mails page by page, opens, ticks and deletes them, and sends new
 * ones. Message_Data, the last list received, is the state the methods share: the slots show one
 * page of it, and read marks and ticks are written back into it. Bind has to run first, as it sets
 * the lobby and the views. Setting empties the box and loads it again, and a successful delete
 * goes through Setting too. Requests run as coroutines that wait a limited time for their answer.
 */
#include "client/lobby/messages_manager.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/lobby/lobby.h"
#include "client/lobby/mail_dates.h"
#include "client/lobby/web_answer.h"
#include "client/net/session/radis_connect.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::lobby {
namespace {

using core::set_text;

constexpr double read_alpha = 100 / 255.0;
constexpr double unread_alpha = 1;
constexpr double no_highlight = 1 / 255.0;
constexpr double open_highlight = 50 / 255.0;
constexpr core::Color white{1, 1, 1, 1};
constexpr core::Color sender_yellow{1, 1, 100 / 255.0, 1};
constexpr core::Color lifetime_red{1, 100 / 255.0, 100 / 255.0, 1};

core::Color with_alpha(core::Color color, double alpha) {
    color.a = alpha;
    return color;
}

// Accepts null, so callers can pass a looked-up graphic straight on.
template <class T>
void tint(T* graphic, core::Color color) {
    if (graphic)
        graphic->set_color(color);
}

// Code points of UTF-8 text: every byte that does not continue a sequence.
std::size_t code_points(const std::string& text) {
    // A Korean syllable takes three bytes in UTF-8, two of them continuation bytes, and so counts
    // as one.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string length_text(std::size_t length) {
    return std::to_string(length) + " / " + std::to_string(Messages_Manager::body_limit);
}

// The body's "\n" pairs as line breaks.
std::string with_line_breaks(std::string text) {
    // The text holds a backslash followed by the letter n. The search resumes one character on,
    // just past the line break that replaced the pair.
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

std::string plain(std::string_view text) {
    return core::escape_rich_text(text);
}

} // namespace

std::vector<std::string> Messages_Manager::Bind(Lobby& lobby) {
    m_lobby = &lobby;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    // Subscriptions from an earlier Bind are dropped before new ones are added, so the list holds
    // a single set.
    m_hooks.clear();
    for (int r = 0; r < rows; ++r) {
        Row& row = Slot[static_cast<std::size_t>(r)];
        row.button = views.get<core::Button>("Slot_" + std::to_string(r));
        core::Node* slot = row.button ? &row.button->node() : nullptr;
        // Slots are found by name but their parts by child order: toggle, icon, sender, title,
        // lifetime. Reordering a slot's children in the scene breaks this lookup.
        auto part = [slot](std::size_t index) { return slot ? slot->child(index) : nullptr; };
        if (core::Node* toggle = part(0); toggle && toggle->get<core::Toggle>())
            row.toggle = core::ref_of(*toggle->get<core::Toggle>());
        if (core::Node* icon = part(1))
            row.icon = icon->ref();
        auto label_at = [&part](std::size_t index) {
            core::Node* found = part(index);
            return found && found->get<core::Label>() ? core::ref_of(*found->get<core::Label>())
                                                      : core::Ref<core::Label>();
        };
        row.name = label_at(2);
        row.title = label_at(3);
        row.expire = label_at(4);
        // An incomplete slot is only logged; it still works with the parts it has, which is why
        // later code checks each part for null.
        if (!row.toggle || !row.icon || !row.name || !row.title || !row.expire)
            log_warning(views.scene_name() + ": Slot_" + std::to_string(r) + " lacks one of its five parts");
        if (row.button)
            m_hooks.push_back(row.button->on_click().subscribe([this, r] { OpenMassage(r); }));
        if (row.toggle)
            m_hooks.push_back(row.toggle->on_value_changed().subscribe([this, r](bool) { ToggleCheck(r); }));
    }
    Archive_Message = views.get<core::Label>("Archive_Message");
    Panel = views.node("SendPanel");
    From = views.get<core::Label>("From");
    Title = views.get<core::Label>("Subject");
    Time = views.get<core::Label>("Time");
    Content = views.get<core::Label>("Content");
    L_Arrow = views.get<core::Button>("L_Arrow");
    R_Arrow = views.get<core::Button>("R_Arrow");
    IF_To = views.get<core::TextField>("IF_To");
    IF_Title = views.get<core::TextField>("IF_Title");
    IF_Content = views.get<core::TextField>("IF_Content");
    ErrorText = views.node("ErrorText");
    Length = views.get<core::Label>("Length");
    // Captures views by reference, so this helper is usable only while Bind runs; the handlers it
    // registers capture just the component.
    auto hook = [this, &views](std::string_view name, std::function<void()> act) {
        if (auto button = views.get<core::Button>(name))
            m_hooks.push_back(button->on_click().subscribe(std::move(act)));
    };
    hook("L_Arrow", [this] { Page(-1); });
    hook("R_Arrow", [this] { Page(1); });
    hook("SelectAll", [this] { Select(); });
    hook("Delete", [this] { Delete(); });
    hook("Write", [this] { SandClick(); });
    hook("Send", [this] { Sand(); });
    hook("SendClose", [this] { Closed(); });
    if (IF_Content) {
        // The same limit is shown by length_text, which keeps the counter and the field in
        // agreement.
        IF_Content->set_character_limit(body_limit);
        m_hooks.push_back(
            IF_Content->on_value_changed().subscribe([this](const std::string& text) { SandContent(text); }));
    }
    core::set_shown(Panel, false);
    return views.missing();
}

void Messages_Manager::Setting() {
    reset();
    // Stopping the earlier load keeps an older answer from filling the box after a newer request
    // has begun.
    m_loading.stop();
    m_loading = sequences().start(load());
}

void Messages_Manager::reset() {
    PageIndex = 0;
    PrevOpenMessge = -1;
    for (const auto& label : {From, Title, Time, Content})
        set_text(label, "");
    core::set_shown(ErrorText, false);
    // The badge goes out once the box is opened; Cancel lights it again if unread mail remains.
    m_lobby->show_mail_badge(false);
    for (int r = 0; r < rows; ++r)
        highlight(r, no_highlight);
    // A failed reload leaves the box empty, not showing the mail of the last answer.
    Message_Data = Json::array();
    if (L_Arrow)
        L_Arrow->set_interactable(false);
    if (R_Arrow)
        R_Arrow->set_interactable(false);
    set_text(Archive_Message, "0");
    // With the list now empty, this hides each slot until load delivers mails.
    MessagesLoad();
}

core::Sequence Messages_Manager::load() {
    const auto& services = m_lobby->services();
    core::HttpForm form;
    form.push_back({"uuid", services.data.User_UniqueID.value_or("")});
    std::optional<Json> answer;
    co_await answer_within(services.screen.loop, services.web,
                           services.data.Sever.value_or("") + protocol::path::ViewMessage, std::move(form),
                           web_answer_wait_seconds, answer);
    const Json view = answer ? operation_of(*answer, protocol::path::ViewMessage) : Json();
    // On a failed or missing answer the box stays as reset left it: empty, with both arrows
    // disabled.
    if (json_int(view, "retCode") != 1)
        co_return;
    const Json& messages = json_member(view, "Message");
    Message_Data = messages.is_array() ? messages : Json::array();
    // Only the right arrow needs setting, since reset left the box on page 0. Exactly rows mails
    // still fit on one page, so the comparison is strict.
    if (R_Arrow)
        R_Arrow->set_interactable(count() > rows);
    set_text(Archive_Message, std::to_string(count()));
    MessagesLoad();
}

void Messages_Manager::MessagesLoad() {
    for (int r = 0; r < rows; ++r) {
        Row& row = Slot[static_cast<std::size_t>(r)];
        // Maps a slot to its mail: slot 3 on page 2 shows mail 2 * rows + 3. Slots past the end of
        // the list are hidden.
        const int i = PageIndex * rows + r;
        core::Node* slot = row.button ? &row.button->node() : nullptr;
        if (i >= count()) {
            if (slot)
                slot->set_active(false);
            continue;
        }
        const Json& message = Message_Data[static_cast<std::size_t>(i)];
        Read(r, json_int(message, "isRead") == 1);
        set_text(row.name, "[ " + plain(json_text(message, "PlayerName")) + " ]");
        set_text(row.expire, ExpireTime(message));
        set_text(row.title, plain(json_text(message, "Message_Subject")));
        // Anything but a true Toggle shows as unticked. The toggle is set without notifying, so
        // filling a page does not run ToggleCheck.
        if (row.toggle)
            row.toggle->set_is_on(json_member(message, "Toggle") == Json(true), core::Notify::No);
        if (slot)
            slot->set_active(true);
    }
}

// Changes only the slot's colours, fading a read mail; the isRead value in Message_Data is left to
// OpenMassage.
void Messages_Manager::Read(int row, bool isRead) {
    const Row& slot = Slot[static_cast<std::size_t>(row)];
    const double alpha = isRead ? read_alpha : unread_alpha;
    tint(slot.icon ? slot.icon->get<core::Image>() : nullptr, with_alpha(white, alpha));
    tint(slot.name.get(), with_alpha(sender_yellow, alpha));
    tint(slot.title.get(), with_alpha(white, alpha));
    tint(slot.expire.get(), with_alpha(lifetime_red, alpha));
}

void Messages_Manager::highlight(int row, double alpha) {
    const Row& slot = Slot[static_cast<std::size_t>(row)];
    if (slot.button)
        tint(slot.button->node().get<core::Image>(), with_alpha(white, alpha));
}

// This is the mail's whole lifetime from sending to expiry, not the time left from now. Dates that
// cannot be read leave the label empty and log the mail's number.
std::string Messages_Manager::ExpireTime(const Json& message) const {
    const std::string sent = json_text(message, "Message_Date");
    const std::string expires = json_text(message, "Message_Expire");
    const auto days = lifetime_days(sent, expires);
    if (!days) {
        log_warning("mail " + json_text(message, "Message_Num") + ": no lifetime from \"" + sent +
                    "\" to \"" + expires + "\"");
        return "";
    }
    return std::to_string(*days) + " days";
}

void Messages_Manager::OpenMassage(int row) {
    const int i = row + PageIndex * rows;
    // Clicking the mail that is already open does nothing, so its highlight and text stay.
    if (i == PrevOpenMessge || i < 0 || i >= count())
        return;
    Json& message = Message_Data[static_cast<std::size_t>(i)];
    // This test must precede the assignment of isRead below, or no mail would be reported as read.
    // The request runs on its own: the mail shows as read at once, whatever the server answers.
    if (json_int(message, "isRead") == 0)
        sequences().start(mark_read(json_text(message, "Message_Num")));
    Read(row, true);
    message["isRead"] = 1;
    // The old highlight is cleared before the new one is set because both mails can share a slot.
    // With mail 1 open, clicking slot 1 on the next page would otherwise wipe the highlight just
    // given.
    if (PrevOpenMessge >= 0)
        highlight(PrevOpenMessge % rows, no_highlight);
    highlight(row, open_highlight);
    PrevOpenMessge = i;
    set_text(From, plain(json_text(message, "PlayerName")));
    set_text(Title, plain(json_text(message, "Message_Subject")));
    set_text(Time, TimeFormat(json_text(message, "Message_Date")));
    set_text(Content, plain(with_line_breaks(json_text(message, "Message_Detail"))));
}

// The number is taken by value because the coroutine can outlive the caller's temporary string.
// The answer is waited for but not examined.
core::Sequence Messages_Manager::mark_read(std::string number) {
    const auto& services = m_lobby->services();
    core::HttpForm form;
    form.push_back({"uuid", services.data.User_UniqueID.value_or("")});
    form.push_back({"message_num", std::move(number)});
    std::optional<Json> answer;
    co_await answer_within(services.screen.loop, services.web,
                           services.data.Sever.value_or("") + protocol::path::ReadMessage, std::move(form),
                           web_answer_wait_seconds, answer);
}

void Messages_Manager::Page(int step) {
    // Only the lower end is clamped; the upper end is kept by disabling the right arrow on the
    // last page. With 2 * rows mails, page 1 is the last, as 2 * rows is not greater than 2 *
    // rows.
    PageIndex = std::max(PageIndex + step, 0);
    if (L_Arrow)
        L_Arrow->set_interactable(PageIndex > 0);
    if (R_Arrow)
        R_Arrow->set_interactable(count() > (PageIndex + 1) * rows);
    MessagesLoad();
    // PrevOpenMessge indexes the whole list, so the highlight appears only on the page that holds
    // the open mail and returns when the user pages back to it.
    for (int r = 0; r < rows; ++r)
        highlight(r, PrevOpenMessge >= 0 && PrevOpenMessge == PageIndex * rows + r ? open_highlight
                                                                                   : no_highlight);
}

void Messages_Manager::ToggleCheck(int row) {
    const int i = PageIndex * rows + row;
    const Row& slot = Slot[static_cast<std::size_t>(row)];
    if (i >= count() || !slot.toggle)
        return;
    // Storing the tick with the mail lets it survive a page change, after which the slot's toggle
    // belongs to another mail.
    Message_Data[static_cast<std::size_t>(i)]["Toggle"] = slot.toggle->is_on();
}

// Ticks the mails on all pages, not just the visible one, and does not untick on a second click.
// The toggles change silently, so the second loop has to write the ticks into the data.
void Messages_Manager::Select() {
    for (const Row& row : Slot)
        if (row.toggle)
            row.toggle->set_is_on(true, core::Notify::No);
    for (Json& message : Message_Data)
        message["Toggle"] = true;
}

// Ticked mails 12 and 15 first give ", 12, 15"; only the leading comma is cut, so the result is "
// 12, 15" with its leading space. Nothing ticked gives an empty string, on which Delete sends no
// request.
std::string Messages_Manager::delete_list(const Json& messages) {
    std::string list;
    for (const Json& message : messages)
        if (json_member(message, "Toggle") == Json(true))
            list = list + ", " + json_text(message, "Message_Num");
    return list.empty() ? list : list.substr(1);
}

void Messages_Manager::Delete() {
    std::string numbers = delete_list(Message_Data);
    if (numbers.empty())
        return;
    sequences().start(delete_ticked(std::move(numbers)));
}

core::Sequence Messages_Manager::delete_ticked(std::string numbers) {
    const auto& services = m_lobby->services();
    core::HttpForm form;
    form.push_back({"uuid", services.data.User_UniqueID.value_or("")});
    form.push_back({"message_num", std::move(numbers)});
    std::optional<Json> answer;
    co_await answer_within(services.screen.loop, services.web,
                           services.data.Sever.value_or("") + protocol::path::DeleteMessage, std::move(form),
                           web_answer_wait_seconds, answer);
    const Json result = answer ? operation_of(*answer, protocol::path::DeleteMessage) : Json();
    // The list is reloaded only once the server confirms the delete; with any other result the
    // mails and their ticks stay as they are.
    if (json_int(result, "retCode") == protocol::code(protocol::MailBoxCode::Done))
        Setting();
}

void Messages_Manager::SandClick() {
    core::set_shown(Panel, true);
}

// Runs on each edit of the body and shows its length in code points, not bytes.
void Messages_Manager::SandContent(const std::string& text) {
    set_text(Length, length_text(code_points(text)));
}

void Messages_Manager::Sand() {
    // A second click while a mail is on its way is ignored, which prevents sending it twice.
    if (m_sending || !IF_To || !IF_Title || !IF_Content)
        return;
    // All three fields must be filled; otherwise the click has no effect and shows no message.
    if (IF_To->text().empty() || IF_Title->text().empty() || IF_Content->text().empty())
        return;
    m_sending = true;
    sequences().start(send(IF_To->text(), IF_Title->text(), IF_Content->text()));
}

core::Sequence Messages_Manager::send(std::string to, std::string subject, std::string body) {
    const auto& services = m_lobby->services();
    core::HttpForm form;
    form.push_back({"uuid", services.data.User_UniqueID.value_or("")});
    // Copied rather than moved, unlike the other fields, because the recipient is needed again for
    // the socket event after the answer.
    form.push_back({"otherID", to});
    form.push_back({"subject", std::move(subject)});
    form.push_back({"message", std::move(body)});
    std::optional<Json> answer;
    co_await answer_within(services.screen.loop, services.web,
                           services.data.Sever.value_or("") + protocol::path::SendMessage, std::move(form),
                           web_answer_wait_seconds, answer);
    // Cleared before the result is looked at, so a failed or unanswered send can be tried again.
    m_sending = false;
    const int code =
        json_int(answer ? operation_of(*answer, protocol::path::SendMessage) : Json(), "retCode");
    if (code == protocol::code(protocol::SendMailCode::Sent)) {
        // The socket event names the recipient and goes out only after the server has accepted the
        // mail.
        services.session.SocketEmit(protocol::event::SendMessage, {std::move(to)});
        Closed();
        co_return;
    }
    // The panel stays open with its text, so the recipient can be corrected. Other failures also
    // keep the text but show nothing.
    if (code == protocol::code(protocol::SendMailCode::UnknownRecipient))
        core::set_shown(ErrorText, true);
}

void Messages_Manager::Closed() {
    for (const auto& field : {IF_To, IF_Title, IF_Content})
        if (field)
            field->set_text("", core::Notify::No);
    // The fields were cleared without notifying, so SandContent did not run and the counter has to
    // be reset here.
    set_text(Length, length_text(0));
    core::set_shown(ErrorText, false);
    core::set_shown(Panel, false);
}

// Called when the news panel closes. A single mail whose isRead is not 1 brings the badge back;
// otherwise the badge is left untouched.
void Messages_Manager::Cancel() {
    if (L_Arrow)
        L_Arrow->set_interactable(false);
    const bool unread = std::any_of(Message_Data.begin(), Message_Data.end(),
                                    [](const Json& message) { return json_int(message, "isRead") != 1; });
    if (unread)
        m_lobby->show_mail_badge(true);
}

} // namespace holdem::lobby
