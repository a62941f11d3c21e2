#pragma once

#include "client/core/scene/component.h"
#include "client/table/betting/action_panel.h"

#include <array>
#include <string>

namespace holdem::table {

// `HoldemTableSettings`: the table screen's tuning values, set in each table scene on its
// "Canvas" node and read by the controller and the seat views when the screen opens.
class HoldemTableSettings : public core::CopyableComponent<HoldemTableSettings> {
public:
    // Card flip speed in horizontal scale units per second.
    double cardOpenSpeed = 4.0;
    // Flight speed factor: a flying card or button covers its path in 1 / (2 × this) seconds.
    double objectMoveSpeed = 2.0;
    // Seconds per turn until the first local turn sets it from the room's speed.
    double bettingTime = 13.0;
    bool IsTableChipTrans = false;
    // Sprites as an Image holds them: asset paths ("spritebundle/Table/TurnFrame_1.png").
    std::string backCardSprite;
    // The action buttons' images; entries 0, 1, 2, 5, 6 and 7 are used.
    std::array<std::string, 8> actionSprite;
    // The turn marker: entry 0 idle, entry 1 the seat's turn.
    std::array<std::string, 2> turnSprites;
};

// The action buttons' pictures, set in the scene on the `actionPanel` node (type
// "ActionPanelSprites", members as in ActionPanelSprites) for ActionPanel::Bind.
class ActionPanelPictures : public core::CopyableComponent<ActionPanelPictures> {
public:
    ActionPanelSprites sprites;
};

// Adds "HoldemTableSettings" and "ActionPanelSprites" to the scene file's component types.
void register_holdem_table_settings();

} // namespace holdem::table
