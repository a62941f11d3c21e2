/*
 * Drives the lobby from entry to the room list and its popups. bind() gathers the scene's nodes,
 * opened() wires the buttons, resumes what the session data says is pending and starts the
 * sequences, and update() then polls that data each frame. Filter, sort and list mode changes
 * leave the listed rooms alone and emit a RoomsInfo request; on_rooms_info() reads the stored
 * choices when the answer arrives and rebuilds the list. Popups that animate go through
 * ScaleBounce(), which opens or closes a node depending on whether it is active.
 */
#include "client/lobby/lobby.h"

#include "client/core/device.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/frame/scoped_sequence.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/lobby/character_picture.h"
#include "client/lobby/holdem_room_slot.h"
#include "client/lobby/limit_period.h"
#include "client/lobby/lobby_attendance.h"
#include "client/lobby/lobby_colors.h"
#include "client/lobby/lobby_news.h"
#include "client/lobby/lobby_text.h"
#include "client/lobby/profile_info.h"
#include "client/net/session/radis_connect.h"
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/web/web_api_client.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::lobby {
namespace {

using core::set_shown;
using core::set_text;
using core::shown;

namespace event = protocol::event;
using core::Message_BoxType;

constexpr core::Color filter_off{0.25, 0.25, 0.25, 1};
// The buy-in list's entries, named by rank, in rank-table order.
constexpr std::array rank_names{"Free", "Beginner", "Junior", "Amature", "Expert", "Master", "Champion"};

std::string money_text(std::int64_t value) {
    return core::N0(value);
}

} // namespace

// The base reads services.screen before the struct is moved from. m_nickname takes references out
// of m_services, not out of the parameter, so m_services has to stay declared ahead of it in the
// class.
Lobby::Lobby(LobbyServices services)
    : core::Screen(services.screen), m_services(std::move(services)),
      m_nickname({m_services.data, m_services.web, m_services.translate}, *this), secretRoomPanel(*this),
      enterPinPanel(*this), enterPanel(*this) {
    urlDictionary.emplace("CustomerServiceButton", m_services.customer_service_url);
}

Lobby::~Lobby() = default;

void Lobby::bind(core::ViewBinder& views) {
    User_Name = views.get<core::Label>("User_Name");
    User_Money = views.get<core::Label>("User_Money");
    User_Money2 = views.get<core::Label>("User_Money2");
    User_Cash = views.get<core::Label>("User_Cash");
    User_InfoCash = views.get<core::Label>("User_InfoCash");
    User_InfoCash2 = views.get<core::Label>("User_InfoCash2");
    User_InfoGoodsPoint = views.get<core::Label>("User_InfoGoodsPoint");
    User_InfoGoodsPoint2 = views.get<core::Label>("User_InfoGoodsPoint2");
    MainPanel = views.node("MainPanel");
    HoldemPanel = views.node("HoldemPanel");
    holdemBackground = views.node("holdemBackground");
    Panel_6 = views.node("Panel_6");
    Panel_9 = views.node("Panel_9");
    CharacterList_2D = views.get<core::Image>("CharacterList_2D");
    Info = views.node("Info");
    Attendance = views.node("Attendance");
    NewsPanel = views.node("NewsPanel");
    MessageAlarm = views.node("MessageAlarm");
    MoneyChargePenal = views.node("MoneyChargePenal");
    ExitTest = views.node("ExitTest");
    ExitTest_text = views.get<core::Label>("Edit_Text");
    m_message.bind(views, {.panel = "HoldemPanelPopup", .text = "PopupText", .ok = "PopupOk"});
    HoldemPanelPopup = views.node("HoldemPanelPopup");
    BuyInListPanel = views.node("BuyInListPanel");
    RoomListPanel = views.node("RoomListPanel");
    holdemRoomList = views.get<core::ScrollView>("holdemRoomList");
    listModeButtonText = views.get<core::Label>("listModeButtonText");
    for (std::size_t i = 0; i < roomMemberButtons.size(); ++i) {
        roomMemberButtons[i] = views.get<core::Image>("RoomMemberFilterButton_" + std::to_string(i));
        roomMemberButtonTexts[i] = views.get<core::Label>("RoomMemberFilterText_" + std::to_string(i));
    }
    sortByButInButtonText = views.get<core::Label>("sortByButInButtonText");
    ProfileEmblem = views.get<core::Image>("ProfileEmblem");
    HoldemPanel_ProfileEmblem = views.get<core::Image>("HoldemPanel_ProfileEmblem");
    HoldemPanel_CharacterList_2D = views.get<core::Image>("HoldemPanel_CharacterList_2D");
    HoldemPanel_Name = views.get<core::Label>("HoldemPanel_Name");
    HoldemPanel_Money = views.get<core::Label>("HoldemPanel_Money");
    // buy_in_entries and Members grow in step with rank_names. A missing node or label still adds
    // an empty ref, because on_rooms_info() matches counts to labels by index and a skipped rank
    // would shift the ones after it.
    for (const char* rank : rank_names) {
        core::NodeRef entry = views.node(rank);
        buy_in_entries.push_back(entry);
        core::Node* members = entry ? entry->find_by_name("Members") : nullptr;
        Members.push_back(members && members->get<core::Label>() ? core::ref_of(*members->get<core::Label>())
                                                                 : core::Ref<core::Label>());
    }
    for (const char* name :
         {"HoldemButton", "HoldemBackButton", "ListModeButton", "SortButton", "StartButton",
          "CreateSecretRoomButton", "PanelChangeButton", "ExitTestOk", "MoneyChargeClose",
          "RoomMemberFilterButton_0", "RoomMemberFilterButton_1", "RoomMemberFilterButton_2"})
        m_buttons[name] = views.get<core::Button>(name);
    secretRoomPanel.bind(views);
    enterPinPanel.bind(views);
    enterPanel.bind(views);
    bind_menu(views);
}

void Lobby::bind_buttons() {
    // Both buttons share one handler, which tells entering from leaving by whether MainPanel is
    // shown.
    on_click(m_buttons["HoldemButton"], [this] { HoldemClick(); });
    on_click(m_buttons["HoldemBackButton"], [this] { HoldemClick(); });
    on_click(m_buttons["ListModeButton"], [this] { ChangeHoldemListModeClick(); });
    on_click(m_buttons["SortButton"], [this] { SetRoomSortingOrder(); });
    on_click(m_buttons["StartButton"], [this] { StartClick(); });
    on_click(m_buttons["CreateSecretRoomButton"], [this] { CreateSecretRoom(); });
    on_click(m_buttons["PanelChangeButton"], [this] { HoldemPanelTopPanelChange(); });
    on_click(m_buttons["ExitTestOk"], [this] { ExitTestf(); });
    on_click(m_buttons["MoneyChargeClose"], [this] { MoneyChargePanelClose(); });
    for (int i = 0; i < 3; ++i)
        on_click(m_buttons["RoomMemberFilterButton_" + std::to_string(i)],
                 [this, i] { SetRoomMemberFilter(i); });
    on_click(m_message.ok_button(), [this] { PopupOk(); });
    for (const core::NodeRef& entry : buy_in_entries)
        if (entry && entry->get<core::Button>())
            on_click(core::ref_of(*entry->get<core::Button>()), [this, entry] {
                if (entry)
                    SelectClick(*entry);
            });

    auto click = [this](const core::Ref<core::Button>& button, std::function<void()> handler) {
        on_click(button, std::move(handler));
    };
    enterPanel.connect(click,
                       [this](const core::Ref<core::Slider>& slider, std::function<void(double)> handler) {
                           if (slider)
                               on(slider->on_value_changed(), std::move(handler));
                       });
    secretRoomPanel.connect(click);
    if (const auto& field = secretRoomPanel.pin_field())
        on(field->on_value_changed(), std::function<void(const std::string&)>(
                                          [this](const std::string&) { secretRoomPanel.IsEmptyField(); }));
    on_click(enterPinPanel.confirm_button(), [this] { enterPinPanel.OnConfirmButton(); });
    on_click(enterPinPanel.close_button(), [this] { enterPinPanel.OnCloseButton(); });
    if (const auto& field = enterPinPanel.field())
        on(field->on_value_changed(),
           std::function<void(const std::string&)>(
               [this](const std::string& text) { enterPinPanel.IsEmptyField(text); }));
    connect_menu();
}

void Lobby::opened() {
    auto& data = m_services.data;
    bind_buttons();
    // Step 1.
    m_services.watchdog.CheckStart();
    set_busy(false);
    // A creation PIN left from an earlier visit would turn the next listed-room join into a new room.
    data.Room_Password = "";

    // Steps 2 and 3.
    if (data.PrevPosition == 1 && data.MessageBox == Message_BoxType::BustOut) {
        // At most one branch of this chain runs. The bust-out mark is left set here because step 7
        // tests it again; MessageBox() is what resets it.
        HoldemClick();
    } else if (data.MessageBox == Message_BoxType::ChangeRoom) {
        SocketEmit(event::ChangeRoom);
    } else if (data.GorB) {
        // Cleared before the request, so the result is not asked for again at the next opening.
        data.GorB = false;
        SocketEmit(event::Tournament_Result);
    } else if (data.PrevPosition == 2) {
        TournamentPanelClick();
    } else if (data.Attendance == attendance_unclaimed) {
        data.testNews = 1;
        AttendanceOn();
    }
    IsHoldemStart = false;

    // Step 4: the handlers are the process's (lobby_events.h); this lobby is now the open one.
    SocketEmit(event::Money_Check);
    // Steps 5 and 6.
    show_profile();
    // Step 7.
    if (data.MessageBox == Message_BoxType::BustOut)
        MessageBox(std::string(lobby_text::bust_out));
    // Step 8.
    m_limit_check = sequences().start(limitinfoCheck(false));
    sequences().start(message_alarm());
    // Step 9.
    show_mute_look();
    show_full_screen_look();
    // Step 10.
    data.IsTournamenting = 2;
    // Step 12.
    data.IsBuyInListMode = false;
    // The mode flag lives in the session data, which the lobby only references, so flag, button
    // text and both panels are reset together. A leftover true would make on_rooms_info() look for
    // counts while the room list is showing.
    set_text(listModeButtonText, std::string(lobby_text::show_buy_in_list));
    set_shown(BuyInListPanel, false);
    set_shown(RoomListPanel, true);
    roomMemberFilter = core::MaxRoomMamberFilter::All;
    isAscendingOrder = true;
    set_text(sortByButInButtonText, std::string(lobby_text::buy_in_ascending));

    every_frame([this] { update(); });
    log_info("lobby: account " + data.User_Account_ID.value_or(""));
}

void Lobby::show_profile() {
    const auto& data = m_services.data;
    const auto picture = character_picture(m_services.assets, data.User_Character);
    for (const auto& image : {CharacterList_2D, HoldemPanel_CharacterList_2D})
        if (image)
            image->set_sprite(picture.value_or(""));
    // Player-written text: shown as plain text, never as markup.
    const std::string name = core::escape_rich_text(data.User_Name.value_or(""));
    set_text(User_Name, name);
    set_text(HoldemPanel_Name, name);
    write_money_labels();
    // The profile panel's emblem for the level.
    const std::string emblem = m_profile ? m_profile->emblem_for(data.User_Level) : std::string();
    // With no profile panel, or no emblem for this level, both images keep the sprite they have.
    if (emblem.empty())
        return;
    for (const auto& image : {ProfileEmblem, HoldemPanel_ProfileEmblem})
        if (image)
            image->set_sprite(emblem);
}

void Lobby::write_money_labels() {
    const std::string money = money_text(m_services.data.User_Total_Money);
    for (const auto& label : {User_Money, HoldemPanel_Money, User_Money2})
        set_text(label, money);
}

void Lobby::update() {
    auto& data = m_services.data;
    // 6 acts as a one-time request: it goes back to 2, the value opened() sets, before the emit,
    // so the next frame does not send it again.
    if (data.IsTournamenting == 6) {
        data.IsTournamenting = 2;
        SocketEmit(event::Tournament_Result);
    }
    // The label's own text records what was last written, so a changed balance is noticed whoever
    // changed it, and unchanged labels are not rewritten. User_Money stands for all three money
    // labels.
    if (User_Money && User_Money->text() != money_text(data.User_Total_Money))
        write_money_labels();
    // The test uses core::N0 and the write uses money_text(). They have to format alike, or the
    // comparison would never match and the labels would be rewritten each frame.
    if (User_Cash && User_Cash->text() != core::N0(std::int64_t{data.User_Cash}))
        for (const auto& label : {User_Cash, User_InfoCash, User_InfoCash2})
            set_text(label, money_text(data.User_Cash));
    if (User_InfoGoodsPoint && User_InfoGoodsPoint->text() != core::N0(std::int64_t{data.User_GoodsPoint}))
        for (const auto& label : {User_InfoGoodsPoint, User_InfoGoodsPoint2})
            set_text(label, core::N0(std::int64_t{data.User_GoodsPoint}));
    if (data.testNews == 2) {
        data.testNews = 3;
        NewsPanelOn();
    }
}

void Lobby::set_busy(bool shown) {
    if (m_services.set_busy)
        m_services.set_busy(shown);
}

void Lobby::SocketEmit(std::string name) {
    m_services.session.SocketEmit(std::move(name));
}

void Lobby::HoldemClick() {
    auto& data = m_services.data;
    set_busy(true);
    // Switching panels abandons a room entry in progress, and the accepted PIN goes with it so
    // that it cannot accompany a later join.
    if (enterPanel.shown()) {
        data.isGameEnterFocus = false;
        enterPanel.hide();
        forget_accepted_pin();
    }
    if (m_services.play_start_push)
        m_services.play_start_push();
    data.PrevPosition = 1;
    SocketEmit(event::Money_Check);
    // Entering waits for the server: panel_switch() runs from the limit answer, if that allows
    // play. An earlier check is stopped first, since two answers would toggle the panels twice and
    // end up back on the main panel. Going back, below, needs no check and switches at once.
    if (shown(MainPanel)) {
        m_limit_check.stop();
        m_limit_check = sequences().start(limitinfoCheck(true));
        return;
    }
    data.isGameEnterFocus = false;
    panel_switch();
}

void Lobby::panel_switch() {
    // Read before the panels change, because both new states derive from it.
    const bool main_shown = shown(MainPanel);
    set_shown(HoldemPanel, main_shown);
    set_shown(holdemBackground, shown(HoldemPanel));
    set_shown(MainPanel, !main_shown);
    forget_selection();
    // HoldemPanelTopPanelChange() flips this flag, so setting true here makes each switch land on
    // six seats: true becomes false, Panel_6 is shown, and Room_Type and Room_MaxMember become "6"
    // and 6. HoldemPanel has its new state by then, so rooms are requested on the way in but not
    // on the way out.
    is9Player = true;
    HoldemPanelTopPanelChange();
}

void Lobby::HoldemPanelTopPanelChange() {
    auto& data = m_services.data;
    is9Player = !is9Player;
    set_shown(Panel_6, !is9Player);
    set_shown(Panel_9, is9Player);
    data.Room_Type = is9Player ? "9" : "6";
    data.Room_MaxMember = is9Player ? 9 : 6;
    if (shown(HoldemPanel))
        SocketEmit(event::RoomsInfo);
    set_busy(false);
}

// Asks the server whether the player is under a playing limit. With IsCheck the hold'em button is
// waiting, so a clear answer switches the panels and the end of the sequence lifts the busy
// indicator; without it, only a block has a visible effect.
core::Sequence Lobby::limitinfoCheck(bool IsCheck) {
    auto& data = m_services.data;
    core::HttpForm form;
    form.push_back({"ID", data.User_Account_ID.value_or("")});
    bool finished = false;
    net::WebCallback on_answer = [this, IsCheck, &finished](const Json& answer) {
        finished = true;
        const Json& info = json_member(answer, "player_limitinfo");
        // Three outcomes: a retCode below 1 changes no panel, an answer with both times shows the
        // block notice, and one lacking either time counts as no block.
        if (json_int(info, "retCode") < 1)
            return;
        if (info.contains("Start_Time") && info.contains("End_Time")) {
            show_limit_block(info);
            return;
        }
        if (IsCheck)
            panel_switch();
    };
    net::WebFailureCallback on_failure = [&finished](const net::WebCallFailure&) { finished = true; };
    // Stopped with this sequence: its callbacks write into this frame.
    const core::ScopedSequence call(sequences().start(
        m_services.web.ServerCommunication(data.Sever.value_or("") + protocol::path::Player_LimitInfo,
                                           std::move(form), std::move(on_answer), std::move(on_failure))));
    auto& time = loop().time();
    // Measured on the real clock: a check started at 120.0 gives up at 130.0 at the latest.
    const double deadline = time.real_time() + limit_answer_wait_seconds;
    auto over = core::wait_until([&] { return finished || time.real_time() >= deadline; });
    co_await over;
    // After a timeout the call may still be running. Ending it here keeps a late answer from
    // switching panels once the busy indicator is gone.
    call.stop();
    // Whatever the outcome, the hold'em button's busy indicator ends here.
    if (IsCheck)
        set_busy(false);
}

void Lobby::show_limit_block(const Json& info) {
    const auto period = limit_period_text(m_services.device, json_text(info, "Start_Time"),
                                          json_text(info, "End_Time"), json_int(info, "Time"));
    // A notice already on screen gets only the new text, since ScaleBounce() on an active node
    // would close it.
    const bool was_shown = shown(ExitTest);
    set_text(ExitTest_text, period);
    if (!was_shown && ExitTest)
        ScaleBounce(*ExitTest);
}

std::string Lobby::limit_notice_text() const {
    return shown(ExitTest) && ExitTest_text ? ExitTest_text->text() : std::string();
}

core::Sequence Lobby::message_alarm() {
    auto& data = m_services.data;
    core::HttpForm form;
    form.push_back({"uuid", data.User_UniqueID.value_or("")});
    net::WebCallback on_answer = [this](const Json& answer) {
        const Json& view = json_member(answer, "ViewMessage");
        if (json_int(view, "retCode") != 1)
            return;
        const Json& messages = json_member(view, "Message");
        if (!messages.is_array())
            return;
        // One message whose isRead is not 1 is enough to light the badge. If there is none, the
        // badge is left as it is rather than switched off.
        if (std::any_of(messages.begin(), messages.end(),
                        [](const Json& message) { return json_int(message, "isRead") != 1; }))
            on_send_message();
    };
    core::Sequence call = m_services.web.ServerCommunication(
        data.Sever.value_or("") + protocol::path::ViewMessage, std::move(form), std::move(on_answer));
    // No deadline is needed as in limitinfoCheck(), because no busy indicator waits for this
    // answer, and the callback captures no local of this frame.
    co_await std::move(call);
}

void Lobby::on_send_message() {
    show_mail_badge(true);
}

void Lobby::show_mail_badge(bool shown) {
    set_shown(MessageAlarm, shown);
}

void Lobby::on_tournament_reward() {
    // No amount comes with this call, so the balance is requested from the server.
    SocketEmit(event::Money_Check);
    set_busy(false);
}

void Lobby::ChangeHoldemListModeClick() {
    auto& data = m_services.data;
    // Flipped before the request, because on_rooms_info() goes by the mode at the time an answer
    // arrives, not the mode it was asked in.
    data.IsBuyInListMode = !data.IsBuyInListMode;
    set_shown(BuyInListPanel, data.IsBuyInListMode);
    set_shown(RoomListPanel, !data.IsBuyInListMode);
    set_text(listModeButtonText,
             std::string(data.IsBuyInListMode ? lobby_text::show_room_list : lobby_text::show_buy_in_list));
    forget_selection();
    if (shown(HoldemPanel))
        SocketEmit(event::RoomsInfo);
    set_busy(false);
}

void Lobby::SetRoomMemberFilter(int buttonNum) {
    if (buttonNum < 0 || buttonNum > 2)
        return;
    forget_selection();
    // The current filter's value doubles as the index of its button. The old button is dimmed
    // before the new one is lit, and that order matters when both are the same: pressing filter 1
    // while it is active dims button 1 and lights it again, where the reverse would leave it dim.
    const auto old = static_cast<std::size_t>(core::enum_value(roomMemberFilter));
    if (roomMemberButtons[old])
        roomMemberButtons[old]->node().set_color(filter_off);
    if (roomMemberButtonTexts[old])
        roomMemberButtonTexts[old]->node().set_color(white);
    const auto now = static_cast<std::size_t>(buttonNum);
    if (roomMemberButtons[now])
        roomMemberButtons[now]->node().set_color(white);
    if (roomMemberButtonTexts[now])
        roomMemberButtonTexts[now]->node().set_color(black);
    roomMemberFilter = static_cast<core::MaxRoomMamberFilter>(buttonNum);
    if (shown(HoldemPanel))
        SocketEmit(event::RoomsInfo);
}

void Lobby::SetRoomSortingOrder() {
    // No room data is kept to sort again, so the new order takes effect when the requested list
    // arrives.
    isAscendingOrder = !isAscendingOrder;
    set_text(sortByButInButtonText,
             std::string(isAscendingOrder ? lobby_text::buy_in_ascending : lobby_text::buy_in_descending));
    if (shown(HoldemPanel))
        SocketEmit(event::RoomsInfo);
}

void Lobby::CreateSecretRoom() {
    secretRoomPanel.show();
}

void Lobby::forget_selection() {
    // The selected entry can be of two kinds: a room slot manages its own selected look, while a
    // buy-in entry has its highlight as first child. An entry already destroyed reads as null and
    // needs no unmarking. The accepted PIN belongs to the selection, so both are dropped together.
    if (core::Node* entry = PrevClickObject.get()) {
        if (auto* slot = entry->get<HoldemRoomSlot>())
            slot->set_selected(false);
        else if (core::Node* highlight = entry->child(0))
            highlight->set_active(false);
    }
    PrevClickObject.reset();
    forget_accepted_pin();
}

void Lobby::on_rooms_info(const Json& payload) {
    if (m_services.data.IsBuyInListMode) {
        const Json& counts = json_member(payload, "Counts");
        if (!counts.is_array())
            return;
        // Counts are matched to ranks by position. Five counts for seven labels update the first
        // five and leave the other two unchanged; surplus counts are ignored.
        for (std::size_t i = 0; i < counts.size() && i < Members.size(); ++i)
            set_text(Members[i], json_text(counts[i]));
        return;
    }
    core::Node* content = holdemRoomList ? holdemRoomList->content() : nullptr;
    if (!content)
        return;
    // The selection and the click subscriptions refer to the old slots, so they are released
    // before those nodes are destroyed.
    forget_selection();
    m_slot_clicks.clear();
    auto entries = content->children();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        (*it)->destroy();
    const auto order = isAscendingOrder ? SortOrder::Ascending : SortOrder::Descending;
    const auto rooms = listed_rooms(read_rooms(payload), roomMemberFilter, order);
    // An empty result skips loading the template but still reaches the layout below, which shrinks
    // the content to the view's height. Without saved client data the vertical slot is used.
    if (!rooms.empty()) {
        // Read once, copied for each room.
        const bool horizontal =
            m_services.data.clientSaveData && m_services.data.clientSaveData->isHorizontalMode;
        const auto slot_template = m_services.assets.GetAssetBundleTemplate(
            horizontal ? "Lobby_2D/HoldemRoomSlot_Horizontal" : "Lobby_2D/HoldemRoomSlot_Vertical");
        if (slot_template)
            for (const RoomInfo& room : rooms)
                show_slot(*slot_template, *content, room);
    }
    fit_content_to_slots();
    holdemRoomList->set_normalized_position({0, 1});
}

void Lobby::fit_content_to_slots() {
    // The list and its content must exist here; on_rooms_info() has checked both.
    core::Node* content = holdemRoomList->content();
    const auto slots = room_slots();
    // Stacked from the top, a gap apart; the content is as tall as its slots and never shorter
    // than the view, its top at the view's top.
    constexpr double gap = 12;
    // Positions are measured from centres, with y upwards. Five slots 100 high in a view of 500
    // need 12 + 5 * 112 = 572, so the content sits at (500 - 572) / 2 = -36 and its top edge, 286
    // above that, meets the view's top at 250. The first slot's top is 286 - 12 = 274 and its
    // centre 224; the second's centre is 112.
    double needed = gap;
    for (const HoldemRoomSlot* slot : slots)
        needed += slot->node().size().y + gap;
    const double view_height = holdemRoomList->node().size().y;
    const double height = std::max(view_height, needed);
    content->set_size({content->size().x, height});
    content->set_position({content->position().x, (view_height - height) / 2, 0});
    double top = height / 2 - gap;
    for (HoldemRoomSlot* slot : slots) {
        const double slot_height = slot->node().size().y;
        slot->node().set_position({0, top - slot_height / 2, 0});
        top -= slot_height + gap;
    }
}

void Lobby::show_slot(const core::Node& slot_template, core::Node& content, const RoomInfo& room) {
    // Named by place in the list, so a driver or a scenario can pick the n-th room.
    const auto place = room_slots().size();
    core::Node& node = slot_template.instantiate_into(content);
    // The count was taken before this node became a slot, so the first room is "RoomSlot_0".
    node.set_name("RoomSlot_" + std::to_string(place));
    node.set_scale({1, 1, 1});
    auto& slot = node.add<HoldemRoomSlot>();
    slot.fill(room);
    if (auto button = slot.button()) {
        // The handler holds a ref rather than the node itself, so a click on a slot that is gone
        // does nothing. The subscription is kept in m_slot_clicks because it has to end with this
        // list, not with the screen.
        core::NodeRef slot_node = node.ref();
        m_slot_clicks.push_back(button->on_click().subscribe([this, slot_node] {
            if (core::Node* clicked = slot_node.get())
                select(*clicked);
        }));
    }
}

std::vector<HoldemRoomSlot*> Lobby::room_slots() const {
    std::vector<HoldemRoomSlot*> slots;
    core::Node* content = holdemRoomList ? holdemRoomList->content() : nullptr;
    if (!content)
        return slots;
    // A slot whose destruction is pending can still be among the children. Counting it while the
    // list is rebuilt would offset the new slots' names and positions.
    for (core::Node* child : content->children())
        if (auto* slot = child->get<HoldemRoomSlot>(); slot && !child->destroy_pending())
            slots.push_back(slot);
    return slots;
}

void Lobby::MessageBox(std::string message) {
    m_services.data.MessageBox = Message_BoxType::None;
    // Already up: it takes the new text and stays.
    const bool was_shown = m_message.shown();
    m_message.show(LobbyMessage::Notice, std::move(message));
    if (!was_shown && HoldemPanelPopup) {
        // Showing the message has activated the panel, and ScaleBounce() would take an active
        // panel as one to close. Hiding it first makes the pop run in the opening direction.
        HoldemPanelPopup->set_active(false);
        ScaleBounce(*HoldemPanelPopup);
    }
}

void Lobby::PopupOk() {
    m_message.close();
}

void Lobby::ExitTestf() {
    set_shown(ExitTest, false);
}

void Lobby::MoneyChargePanelClose() {
    set_shown(MoneyChargePenal, false);
}

void Lobby::ScaleBounce(core::Node& target) {
    if (target.name() == "Buy-In")
        m_services.data.isGameEnterFocus = !m_services.data.isGameEnterFocus;
    // Calls for a name whose animation is still running are dropped, as two sequences would pull
    // the same scale in different directions. The guard goes by name, so nodes sharing a name also
    // share it.
    if (IsScaleBounce[target.name()])
        return;
    IsScaleBounce[target.name()] = true;
    sequences().start(scale_bounce(target.ref()));
}

core::Sequence Lobby::scale_bounce(core::NodeRef target) {
    // Copied because the node may be destroyed during a wait, and the guard still has to be
    // released under this name at the end.
    const std::string name = target->name();
    const bool was_shown = target->active_self();
    // An active node is closing and ends at scale 0; an inactive one is opening and ends at 1.
    // This is read before set_active(true), which would hide the difference.
    const double end_scale = was_shown ? 0 : 1;
    target->set_active(true);
    // The profile is filled before the first wait, so its values are set before the panel starts
    // growing.
    if (!was_shown && target.get() == Info.get() && m_profile)
        m_profile->Setting();
    auto& time = loop().time();
    auto step = [&](double delta) {
        const core::Vec3 scale = target->scale();
        target->set_scale({scale.x + delta, scale.y + delta, scale.z});
    };
    // Opening from scale 0 at 5 per second with frames of 0.02 s adds 0.1 a frame, so it takes
    // about ten frames. A node already at 1 skips this loop. The target is tested again after each
    // wait because it can disappear between frames.
    while (target && target->scale().x < 1) {
        co_await core::next_frame();
        if (target)
            step(pop_speed * time.delta_time());
    }
    if (target)
        target->set_scale({1, 1, 1});
    // Only closing enters this loop: when opening, the scale was just set to 1, which is not above
    // an end scale of 1.
    while (target && target->scale().x > end_scale) {
        co_await core::next_frame();
        if (target)
            step(-pop_speed * time.delta_time());
    }
    if (target) {
        // Removes the last step's overshoot, which can take the scale below 0. A closed node thus
        // rests at exactly 0, where its next opening begins, and is deactivated only once it has
        // shrunk.
        target->set_scale({end_scale, end_scale, end_scale});
        if (was_shown)
            target->set_active(false);
    }
    // Reached even when the node is gone, so a later node of the same name can animate.
    IsScaleBounce[name] = false;
}

Lobby& open_lobby_screen(core::Scene& scene, LobbyServices services) {
    return core::screen_host(scene, "Lobby").add<Lobby>(std::move(services));
}

} // namespace holdem::lobby
