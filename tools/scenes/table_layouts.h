#pragma once

#include "client/core/scene/geometry.h"

#include <string>
#include <vector>

// Where everything sits on each of the four table scenes, in canvas units (the canvas centre is
// (0, 0), y up). Seats are given by the centre of their portrait.
namespace holdem::scenes {

using core::Vec2;

enum class Orientation { Horizontal, Vertical };

// The local seat: portrait, name plate, the two hole cards and the rest, relative to the seat.
struct HeroLayout {
    Vec2 at;
    Vec2 portrait;
    double portrait_size;
    Vec2 plate;
    Vec2 plate_size;
    Vec2 cards[2];
    Vec2 card_size;
    double card_tilt; // degrees, the left card turned left and the right one right
    Vec2 rank_text;
    Vec2 bet;
    Vec2 button; // its dealer-button place
};

// The card squeeze overlay: the first card where the squeeze starts, how far the card back slides
// (the second card slides half as far), and the light's start.
struct SqueezeLayout {
    Vec2 character;
    double character_size;
    Vec2 card;
    Vec2 card_size;
    double back_travel;
    Vec2 light_start;
    double light_size;
    Vec2 hint;
};

struct TableLayout {
    std::string scene;
    Orientation orientation;
    int seats;
    Vec2 canvas;
    Vec2 felt;
    Vec2 felt_size;
    Vec2 centre; // the point every seat faces
    Vec2 dealer;
    double dealer_size;
    Vec2 board;
    double card_step;
    Vec2 pot;
    Vec2 chip_pile;
    HeroLayout hero;
    // Opponent views in view order (clockwise from the local seat); the scene adds one more view
    // at the local seat's place for watching.
    std::vector<Vec2> opponents;
    Vec2 room_info;
    Vec2 menu_button;
    Vec2 menu_panel;
    Vec2 action_panel;
    double action_step;
    Vec2 action_size;
    Vec2 toggles[2];
    Vec2 toggle_size;
    Vec2 participation;
    Vec2 betting_panel;
    Vec2 betting_panel_size;
    SqueezeLayout squeeze;
};

// The four scenes: H_Player_Match_6, H_Player_Match_9, V_Player_Match_6, V_Player_Match_9.
const std::vector<TableLayout>& table_layouts();

} // namespace holdem::scenes
