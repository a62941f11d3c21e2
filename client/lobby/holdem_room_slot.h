#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <cstdint>
#include <string>

namespace holdem::core {
class Button;
class Label;
} // namespace holdem::core

namespace holdem::lobby {

struct RoomInfo;

// One entry of the room list, on a node made from the "Lobby_2D/HoldemRoomSlot_…" template.
class HoldemRoomSlot : public core::Component {
public:
    // Finds the template's parts by name and fills them from the room.
    void fill(const RoomInfo& room);

    void IsNinePlayersRoom(bool value);
    void SetBuyIn(std::int32_t value);
    void set_selected(bool selected);

    core::Ref<core::Button> button() const { return buttonComponent; }

    std::int32_t BlindMoney = 0;
    std::int32_t BuyIn = 0;
    std::string RoomID;
    std::string RoomRank;
    std::int32_t MaxMember = 0;
    // The server's marker for a protected room ("****"), never its PIN; empty for an open room.
    std::string Password;

private:
    void bind();

    core::NodeRef selectingLine;
    core::NodeRef sixPlayers;
    core::NodeRef ninePlayers;
    core::Ref<core::Label> blindMoneyText;
    core::Ref<core::Label> currentPlayersText;
    core::NodeRef lockObject;
    core::Ref<core::Label> buyInText;
    core::Ref<core::Label> roomIDText;
    core::Ref<core::Label> roomSpeedText;
    core::Ref<core::Label> roomIsAnteText;
    core::Ref<core::Button> buttonComponent;
};

} // namespace holdem::lobby
