/*
 * Shows one room on its entry in the room list and keeps the room's values in public fields for
 * other code to read. fill is the way in: it binds the template's parts by name, writes the labels
 * and fields, and leaves the entry unselected. A part that the template lacks becomes an empty
 * ref, which is passed to the setters like the others.
 */
#include "client/lobby/holdem_room_slot.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/lobby/money_units.h"
#include "client/lobby/room_list.h"

namespace holdem::lobby {
namespace {

using core::set_shown;
using core::set_text;

core::Ref<core::Label> label_of(core::Node& slot, std::string_view name) {
    core::Node* found = slot.find_by_name(name);
    core::Label* label = found ? found->get<core::Label>() : nullptr;
    return label ? core::ref_of(*label) : core::Ref<core::Label>();
}

core::NodeRef node_of(core::Node& slot, std::string_view name) {
    core::Node* found = slot.find_by_name(name);
    return found ? found->ref() : core::NodeRef();
}

std::string true_false(bool value) {
    return value ? "True" : "False";
}

} // namespace

void HoldemRoomSlot::bind() {
    core::Node& slot = node();
    selectingLine = node_of(slot, "SelectingLine");
    sixPlayers = node_of(slot, "SixPlayers");
    ninePlayers = node_of(slot, "NinePlayers");
    blindMoneyText = label_of(slot, "BlindMoney");
    currentPlayersText = label_of(slot, "CurrentPlayers");
    lockObject = node_of(slot, "Lock");
    buyInText = label_of(slot, "BuyIn");
    roomIDText = label_of(slot, "RoomID");
    roomSpeedText = label_of(slot, "Speed");
    roomIsAnteText = label_of(slot, "Ante");
    if (auto* own = slot.get<core::Button>())
        buttonComponent = core::ref_of(*own);
}

void HoldemRoomSlot::fill(const RoomInfo& room) {
    bind();
    RoomID = room.roomid;
    RoomRank = room.roomrank;
    // Only a limit of exactly 9 counts as a nine-player room; with any other limit the entry shows
    // six players and MaxMember is 6.
    IsNinePlayersRoom(room.max == 9);
    set_text(currentPlayersText, std::to_string(room.current));
    SetBuyIn(room.buyin);
    set_text(roomSpeedText, "Speed : " + true_false(room.speed));
    set_text(roomIsAnteText, "Ante : " + true_false(room.isante));
    set_shown(lockObject, room.isSecret);
    // An open room empties the field, so an entry that is filled again keeps no marker from the
    // room before.
    Password = room.isSecret ? room.password : std::string();
    // Room ids come from the server but may be player-made one day: shown as plain text.
    set_text(roomIDText, "Room ID :" + core::escape_rich_text(RoomID));
    set_selected(false);
}

void HoldemRoomSlot::IsNinePlayersRoom(bool value) {
    set_shown(ninePlayers, value);
    set_shown(sixPlayers, !value);
    MaxMember = value ? 9 : 6;
}

// Both blinds follow from the buy-in: 10000 gives 100 and 200. The divisions are on integers and
// drop the remainder, so 150 gives 1 and 3. BlindMoney holds the larger of the two.
void HoldemRoomSlot::SetBuyIn(std::int32_t value) {
    set_text(buyInText, ModifyWithUnit(value));
    set_text(blindMoneyText, ModifyWithUnit(value / 100) + " / " + ModifyWithUnit(value / 50));
    BlindMoney = value / 50;
    BuyIn = value;
}

void HoldemRoomSlot::set_selected(bool selected) {
    set_shown(selectingLine, selected);
}

} // namespace holdem::lobby
