#pragma once

#include "client/core/scene/ref.h"

#include <array>
#include <functional>
#include <string>

namespace holdem::core {
class FrameLoop;
struct GameData;
class UniformRandom;
} // namespace holdem::core

namespace holdem::table {

class HoldemTableSettings;
class PlayerMatchSFXList;

// The table controller's values that the seat views read and write. The controller owns one,
// fills it when its scene starts (its own nodes and the scene's HoldemTableSettings) and keeps
// these values here rather than in fields of its own.
struct SeatContext {
    // The local turn runs; the local seat's reset clears it.
    bool BettingTimeOn = false;
    // Scene value; every chip throw of a seat clears it.
    bool IsTableChipTrans = false;
    // Scene value: the flying chips move at twice it.
    double objectMoveSpeed = 0;
    // Scene sprites, as an Image holds them: the opponents' card back, and the turn marker
    // (entry 0 idle, entry 1 the seat's turn).
    std::string backCardSprite;
    std::array<std::string, 2> turnSprites;
    // The card-squeeze overlay: opponents play no chip sounds while it is shown.
    core::NodeRef dragCanvas;
    // Where thrown chips land, and the node they fly under.
    core::NodeRef chipPilePoint;
    core::NodeRef throwingChipsParent;
};

// The scene's values of the context: the chip flag, the move speed and the sprites. A sprite is
// kept as the scene gives it when it already is what an Image holds ("spritebundle/....png"),
// else looked up by its asset name; one the assets lack shows none.
void take_scene_settings(SeatContext& context, const HoldemTableSettings& settings);

// What a seat view is given.
struct SeatServices {
    core::FrameLoop& loop;
    core::GameData& data;
    SeatContext& table;
    // The table's sounds; a seat plays none while it is missing.
    core::Ref<PlayerMatchSFXList> sounds;
    // Spreads the thrown chips around the pile.
    core::UniformRandom& random;
    // The busy indicator; an opponent's turn switches it off.
    std::function<void(bool shown)> set_busy;
};

} // namespace holdem::table
