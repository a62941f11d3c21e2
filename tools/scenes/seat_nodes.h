#pragma once

#include "client/core/scene/node.h"
#include "tools/scenes/table_layouts.h"

#include <string>
#include <vector>

// The seat subtrees. Every seat carries the same node names, so a seat view finds its parts below
// its own root; positions the table moves things to (the bet, the stack, the card destinations)
// are direct children of the seat root, so that root + child is their place on the canvas.
namespace holdem::scenes {

// An area of the table a seat's bet must keep clear of (the board, the pot).
struct Box {
    Vec2 centre;
    Vec2 size;
};

// What a seat is placed against: the point it faces, the canvas and the areas its bet avoids.
struct SeatSurroundings {
    Vec2 centre;
    Vec2 canvas;
    std::vector<Box> keep_clear;
};

// One opponent view, `otherPlayer_<index>`, with its portrait centre at `at`.
core::Node& add_opponent_seat(core::Node& canvas, int index, Vec2 at, const SeatSurroundings& around);

// The local seat, `player`.
core::Node& add_local_seat(core::Node& canvas, const HeroLayout& hero);

// Where an opponent's dealer button lies: beside the seat on the table side.
Vec2 opponent_button_place(Vec2 at, Vec2 centre);

} // namespace holdem::scenes
