// The lobby's road from its lists to a seat: picking, starting, the join answers.
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/lobby/holdem_room_slot.h"
#include "client/lobby/lobby.h"
#include "client/lobby/lobby_text.h"
#include "client/lobby/money_units.h"
#include "client/lobby/rank_table.h"
#include "client/net/session/radis_connect.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/event_names.h"

namespace holdem::lobby {
namespace {

namespace event = protocol::event;

// The first and the second label of a buy-in list entry.
std::vector<core::Label*> labels_of(core::Node& entry) {
    std::vector<core::Label*> labels;
    // Children without a label are skipped, so a highlight node in front does not shift the buy-in
    // away from index 0 or the blind from index 1.
    for (core::Node* child : entry.children())
        if (auto* label = child->get<core::Label>())
            labels.push_back(label);
    return labels;
}

// A "RoomList" entry: a rank name followed by the table size ("Free6"); nothing without a digit
// or with a rank that is not one.
struct RoomChoice {
    RankEntry rank;
    int seats;
};
// Splits at the first digit: "Free6" gives the rank "Free" and 6 seats. Just that one digit is
// read as the table size.
std::optional<RoomChoice> read_choice(const std::string& text) {
    const auto digit = text.find_first_of("0123456789");
    if (digit == std::string::npos)
        return std::nullopt;
    const auto rank = rank_entry(text.substr(0, digit));
    if (!rank)
        return std::nullopt;
    return RoomChoice{*rank, text[digit] - '0'};
}

} // namespace

// Handles a click on a buy-in list entry: the first click selects it and a second on the same
// buy-in starts. The entry's labels supply the buy-in and the blind, and its node name supplies
// the rank.
void Lobby::SelectClick(core::Node& entry) {
    auto& data = m_services.data;
    if (m_services.play_room_select)
        m_services.play_room_select();
    if (core::Node* previous = PrevClickObject.get(); previous && previous->child(0))
        previous->child(0)->set_active(false);
    data.Room_Rank = entry.name();
    const auto labels = labels_of(entry);
    const auto buy_in = labels.size() > 0 ? parse_buy_in_label(labels[0]->text()) : std::nullopt;
    const auto blind = labels.size() > 1 ? parse_big_blind_label(labels[1]->text()) : std::nullopt;
    if (!buy_in || !blind) {
        log_warning("lobby: buy-in entry " + entry.name() + " has no readable amounts");
        return;
    }
    data.Room_BuyIn = *buy_in;
    data.Room_Blind = *blind;
    // A different buy-in restarts the click count. Clicking a new 400 entry sets cCount to 0 and
    // then 1; clicking it again finds 1, resets the count and calls StartClick.
    if (data.Room_BuyIn != cMoney)
        cCount = 0;
    cMoney = data.Room_BuyIn;
    if (core::Node* highlight = entry.child(0))
        highlight->set_active(true);
    PrevClickObject = entry.ref();
    // A PIN accepted for an earlier choice must not go out with this one.
    forget_accepted_pin();
    if (cCount++ == 1) {
        cCount = 0;
        StartClick();
    }
}

// Handles a click on a room slot. The first click copies the slot's room into the game data, and a
// second click on the same node goes on to RoomSlotClick.
void Lobby::select(core::Node& slot_node) {
    auto* slot = slot_node.get<HoldemRoomSlot>();
    if (!slot)
        return;
    if (PrevClickObject.get() == &slot_node) {
        RoomSlotClick(*slot);
        return;
    }
    forget_selection();
    PrevClickObject = slot_node.ref();
    slot->set_selected(true);
    // Picking a concrete room withdraws an earlier join by rank, which would otherwise make
    // on_money_check_join send Join_OR_Creat instead of ChangeRoom.
    m_join_by_rank = false;
    auto& data = m_services.data;
    data.Room_ID = slot->RoomID;
    data.Room_Rank = slot->RoomRank;
    data.Room_BuyIn = slot->BuyIn;
    data.Room_Blind = slot->BlindMoney;
    data.Room_Type = std::to_string(slot->MaxMember);
    data.Room_MaxMember = slot->MaxMember;
}

// Continues from the current selection: list mode goes to the buy-in panel, otherwise the selected
// node's room slot is entered. Without a selection nothing happens.
void Lobby::StartClick() {
    core::Node* entry = PrevClickObject.get();
    if (!entry)
        return;
    if (m_services.data.IsBuyInListMode) {
        OpenBuyInPanel(false);
        return;
    }
    if (auto* slot = entry->get<HoldemRoomSlot>())
        RoomSlotClick(*slot);
}

// A room with a password goes to the PIN panel first. An open one asks for its user list at once,
// and on_request_user_list lifts the busy state when the answer arrives.
void Lobby::RoomSlotClick(HoldemRoomSlot& slot) {
    if (!slot.Password.empty()) {
        enterPinPanel.OpenPanel(slot.Password);
        return;
    }
    set_busy(true);
    SocketEmit(event::RequestUserList);
}

void Lobby::OpenBuyInPanel(bool forcedOpen) {
    auto& data = m_services.data;
    if (forcedOpen)
        m_join_by_rank = true;
    // Money equal to the buy-in is enough: 400 passes for a 400 room, 399 does not. The room
    // password is cleared on refusal because a leftover one would turn the next join into a join
    // by rank.
    if (data.User_Total_Money < data.Room_BuyIn) {
        MessageBox(std::string(lobby_text::not_enough_money));
        data.Room_Password = "";
        return;
    }
    if (forcedOpen)
        enterPanel.ForcedOpenPanel();
    else if (!enterPanel.shown())
        enterPanel.show();
}

// Starts the join by asking for a fresh money figure. The answer comes back through
// on_money_check_join, which sends the actual join request, so IsHoldemStart must be set before
// this is called.
void Lobby::Join_OR_CreateRoom() {
    if (m_services.play_start_push)
        m_services.play_start_push();
    if (!IsHoldemStart)
        return;
    SocketEmit(event::Money_Check);
    // The busy state ends after two seconds by timer, whether or not an answer has come.
    InstanceCircle(2);
}

void Lobby::InstanceCircle(double seconds) {
    sequences().start(busy_pulse(seconds));
}

core::Sequence Lobby::busy_pulse(double seconds) {
    set_busy(true);
    co_await core::wait_seconds(seconds);
    set_busy(false);
}

void Lobby::on_money_check_join() {
    auto& data = m_services.data;
    if (!IsHoldemStart || !data.Server_Sate)
        return;
    // Cleared before anything is sent, so later money answers update the figures without joining
    // again.
    IsHoldemStart = false;
    // A join by rank follows from any one of three things: list mode, a choice made by rank, or a
    // room password that is set.
    const bool by_rank =
        data.IsBuyInListMode || m_join_by_rank || (data.Room_Password && !data.Room_Password->empty());
    m_join_by_rank = false;
    if (by_rank) {
        SocketEmit(event::Join_OR_Creat);
    } else {
        net::PacketParams params;
        // The exchange empties m_accepted_pin as it is read, so an accepted PIN goes out with one
        // join request only.
        if (m_accepted_pin)
            params.emplace_back(*std::exchange(m_accepted_pin, std::nullopt));
        m_services.session.SocketEmit(event::ChangeRoom, std::move(params));
    }
    StartClick();
}

// Room_ID carries either the room's id or a refusal word. The three refusals show a message and
// ask for the room list again; any other value is taken as a room to enter.
void Lobby::on_join_or_creat(const Json& payload) {
    auto& data = m_services.data;
    const std::string room = json_text(payload, "Room_ID");
    if (room == protocol::answer::Wrong_Password) {
        MessageBox(std::string(lobby_text::wrong_pin));
        SocketEmit(event::RoomsInfo);
        return;
    }
    if (room == protocol::answer::Insufficient_Money) {
        MessageBox(std::string(lobby_text::not_enough_money));
        SocketEmit(event::RoomsInfo);
        return;
    }
    if (room == protocol::answer::Fail) {
        MessageBox(m_services.translate(lobby_text::too_fast));
        SocketEmit(event::RoomsInfo);
        return;
    }
    const Json& id = json_member(payload, "Room_ID");
    data.Room_ID = id.is_string() ? id.get<std::string>() : room;
    data.Room_Index = json_int(payload, "Room_Index");
    data.User_InGameChips = json_long(payload, "User_Chips");
    // Only a JSON true switches these on; the text "true" counts as off.
    data.Room_FastSpeed = json_member(payload, "Rooms_FastSpeed") == Json(true);
    data.Room_IsAnte = json_member(payload, "Rooms_IsAnte") == Json(true);
    const bool horizontal = data.clientSaveData && data.clientSaveData->isHorizontalMode;
    // The scene name joins the orientation and the table size: a vertical 6-seat room gives
    // "V_Player_Match_6". Tournaments use the 9-seat scene, as in "H_Player_Match_9".
    const std::string kind = data.Room_Type == "Tournament" ? "9" : data.Room_Type.value_or("");
    const std::string scene = std::string(horizontal ? "H" : "V") + "_Player_Match_" + kind;
    const auto index = core::enum_from_name<core::Scene_Index>(scene);
    if (!index) {
        log_warning("lobby: no table scene " + scene);
        return;
    }
    set_busy(true);
    auto& session = m_services.session;
    // The load runs on the session's sequences rather than the lobby's own, since it switches away
    // from the lobby's scene.
    session.process_sequences().start(session.scenes().LoadSceneAsync(*index));
}

void Lobby::on_request_user_list(const Json& payload) {
    set_busy(false);
    const std::string result = json_text(payload, "result");
    const bool wrong_pin = result == protocol::answer::Wrong_Password;
    // answered stands on the left so that the PIN panel hears every answer, including a wrong PIN.
    if (enterPinPanel.answered(wrong_pin) == false || wrong_pin) {
        MessageBox(std::string(lobby_text::wrong_pin));
        return;
    }
    if (result == protocol::answer::Fail) {
        forget_accepted_pin();
        MessageBox(std::string(lobby_text::no_room_info));
        SocketEmit(event::RoomsInfo);
        return;
    }
    const Json& users = json_member(payload, "userInfoList");
    // The user list has to be set before the panel is shown; anything that is not an array becomes
    // an empty list.
    enterPanel.UserInformation = users.is_array() ? users : Json::array();
    enterPanel.show();
}

void Lobby::on_room_list(const Json& payload) {
    auto& data = m_services.data;
    if (data.User_Total_Money < 10) {
        if (MoneyChargePenal)
            ScaleBounce(*MoneyChargePenal);
        return;
    }
    const Json& rooms = json_member(payload, protocol::member::RoomList);
    // JoinRoom indexes into the list, so an empty or malformed one must be turned away here.
    if (!rooms.is_array() || rooms.empty()) {
        CreateRoom();
        return;
    }
    JoinRoom(payload);
}

// Draws random rooms until one is affordable, at most 20 times, with unreadable entries counting
// as draws. Every readable draw overwrites the Room_ fields; if none is accepted, CreateRoom sets
// the same fields again. The caller must pass a non-empty list.
void Lobby::JoinRoom(const Json& answer) {
    auto& data = m_services.data;
    const Json& rooms = json_member(answer, protocol::member::RoomList);
    auto& random = m_services.assets.random();
    int picks = 0;
    bool afforded = false;
    while (picks < 20 && !afforded) {
        ++picks;
        const Json& pick =
            rooms[static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(rooms.size())))];
        const auto choice = read_choice(json_text(pick));
        if (!choice)
            continue;
        data.Room_Type = std::to_string(choice->seats);
        data.Room_MaxMember = choice->seats;
        data.Room_Rank = std::string(core::enum_name(choice->rank.rank));
        data.Room_Blind = choice->rank.big_blind;
        data.Room_BuyIn = choice->rank.buy_in;
        afforded = data.User_Total_Money >= data.Room_BuyIn;
    }
    // An affordable room is taken only if it turned up within the first nine draws; from the tenth
    // on a room is created instead.
    if (picks >= 10 || !afforded) {
        CreateRoom();
        return;
    }
    // Both flags must be set before the call: IsHoldemStart lets it proceed, and m_join_by_rank
    // makes the money answer send Join_OR_Creat.
    m_join_by_rank = true;
    IsHoldemStart = true;
    Join_OR_CreateRoom();
}

// Chooses a rank from the player's money and joins by rank. The thresholds are tested from the top
// down, so 4500 gives Amature and 399 gives Free. Below 10 nothing is chosen and the room data
// stays as it was.
void Lobby::CreateRoom() {
    auto& data = m_services.data;
    const int seats = m_services.assets.random().range(0, 2) == 0 ? 6 : 9;
    const std::int64_t money = data.User_Total_Money;
    // The money thresholds are the ones the automatic choice has always used; most are below the
    // rank's buy-in, and the server then answers "Insufficient_Money".
    const core::Room_Type rank = money >= 40'000   ? core::Room_Type::Champion
                                 : money >= 20'000 ? core::Room_Type::Master
                                 : money >= 10'000 ? core::Room_Type::Expert
                                 : money >= 4'000  ? core::Room_Type::Amature
                                 : money >= 2'000  ? core::Room_Type::Junior
                                 : money >= 400    ? core::Room_Type::Beginner
                                                   : core::Room_Type::Free;
    if (money < 10)
        return;
    data.Room_Type = std::to_string(seats);
    data.Room_MaxMember = seats;
    // The table is indexed by the enum's value, so its rows must keep the order of Room_Type.
    const auto entry = rank_table[core::enum_value(rank)];
    data.Room_Rank = std::string(core::enum_name(rank));
    data.Room_Blind = entry.big_blind;
    data.Room_BuyIn = entry.buy_in;
    m_join_by_rank = true;
    IsHoldemStart = true;
    Join_OR_CreateRoom();
}

} // namespace holdem::lobby
