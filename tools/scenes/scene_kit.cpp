/*
 * Builds scene nodes from a few nested helpers. A button is a placed node with a picture and a
 * Button component, plus a placed child that carries a translated label. The helpers add
 * components to the node they are given and return a reference to the new part, so a caller can go
 * on adjusting it.
 */
#include "tools/scenes/scene_kit.h"

#include "client/core/scene/components/button.h"
#include "client/present/localisation/translation_string.h"

namespace holdem::scenes {

std::string sprite(std::string_view name) {
    return "spritebundle/" + std::string(name) + ".png";
}

std::string card_sprite(std::string_view name) {
    return "spritebundle/Card_Option/Original/" + std::string(name) + ".png";
}

std::string big_card_sprite(std::string_view name) {
    return "spritebundle/Card_Option/Original/BIG/" + std::string(name) + ".png";
}

core::Node& place(core::Node& parent, std::string name, Vec2 at, Vec2 size, Shown shown) {
    core::Node& node = parent.add_child(std::move(name));
    node.set_position({at.x, at.y, 0});
    node.set_size(size);
    node.set_active(shown == Shown::Yes);
    return node;
}

core::Node& point(core::Node& parent, std::string name, Vec2 at) {
    return place(parent, std::move(name), at, {10, 10});
}

// The parameter hides the function sprite() in this body, so callers pass a finished path, as
// sprite() or card_sprite() returns it.
core::Image& picture(core::Node& node, std::string sprite, Color tint) {
    auto& image = node.add<core::Image>();
    image.set_sprite(std::move(sprite));
    image.set_color(tint);
    return image;
}

core::Label& text(core::Node& node, std::string value, TextStyle style) {
    auto& label = node.add<core::Label>();
    label.set_text(std::move(value));
    label.set_font_size(style.size);
    label.set_color(style.color);
    label.set_alignment(style.alignment);
    return label;
}

core::Label& translated(core::Node& node, std::string key, TextStyle style) {
    core::Label& label = text(node, std::move(key), style);
    // The label already holds the key as its text when the TranslationString joins it on the same
    // node.
    node.add<present::TranslationString>();
    return label;
}

core::Node& button(core::Node& parent, std::string name, Vec2 at, Vec2 size, std::string sprite_name,
                   std::string caption_key, int caption_size) {
    core::Node& node = place(parent, std::move(name), at, size);
    picture(node, sprite(sprite_name));
    node.add<core::Button>();
    // The caption is inset and raised by 2: a 190 × 84 button gets a 174 × 76 caption.
    core::Node& caption = place(node, "Text", {0, 2}, {size.x - 16, size.y - 8});
    translated(caption, std::move(caption_key), {.size = caption_size});
    return node;
}

} // namespace holdem::scenes
