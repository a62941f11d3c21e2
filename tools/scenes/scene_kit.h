#pragma once

#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"

#include <string>
#include <string_view>

// Small builders for scene nodes: a node is placed by its centre in its parent's centre-based
// space (the default anchors and pivot), which is how every table node is laid out.
namespace holdem::scenes {

using core::Color;
using core::Vec2;

// "Table/Felt_H" -> "spritebundle/Table/Felt_H.png", what an Image holds.
std::string sprite(std::string_view name);
// The card picture of the standard design ("CardBack", "S14"), small or large.
std::string card_sprite(std::string_view name);
std::string big_card_sprite(std::string_view name);

constexpr Color rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}
// The gold of amounts and highlights on the table.
inline constexpr Color gold = rgb(229, 190, 74);

constexpr Vec2 offset(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}

enum class Shown { Yes, No };

core::Node& place(core::Node& parent, std::string name, Vec2 at, Vec2 size, Shown shown = Shown::Yes);
// A node that only marks a place (a position the code reads).
core::Node& point(core::Node& parent, std::string name, Vec2 at);
core::Image& picture(core::Node& node, std::string sprite, Color tint = {});

struct TextStyle {
    int size = 24;
    Color color{};
    core::TextAlignment alignment = core::TextAlignment::MiddleCenter;
};
// A label whose text the code writes (names, amounts, room values).
core::Label& text(core::Node& node, std::string value, TextStyle style = {});
// A label the player reads as written in the scene, kept in the chosen language.
core::Label& translated(core::Node& node, std::string key, TextStyle style = {});

// A button with its picture and a translated caption child named "Text".
core::Node& button(core::Node& parent, std::string name, Vec2 at, Vec2 size, std::string sprite_name,
                   std::string caption_key, int caption_size = 30);

} // namespace holdem::scenes
