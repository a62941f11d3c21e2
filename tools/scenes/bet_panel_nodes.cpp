/*
 * Builds the node trees for sizing a bet and for choosing an action. add_bet_panel lays a top row
 * of buttons, then the slider and keypad areas over the same space with only the slider's shown,
 * then the quick-set row at the bottom. add_action_panel builds its buttons separately. Positions
 * are worked out from the given sizes around a middle of 0, so a panel can be resized without
 * touching the individual offsets.
 */
#include "tools/scenes/bet_panel_nodes.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/slider.h"
#include "client/present/assets/asset_catalogue.h"
#include "client/table/scene_settings.h"
#include "tools/scenes/scene_kit.h"

namespace holdem::scenes {
namespace {

// Height of the quick-set row; its buttons are 48 high, which leaves 4 above and below.
constexpr double row = 56;

// A small button with a caption the code never rewrites: a number, or a translated word.
core::Node& key(core::Node& parent, std::string name, Vec2 at, Vec2 size, std::string caption,
                bool translate) {
    core::Node& node = place(parent, std::move(name), at, size);
    picture(node, sprite("UI/Button_Dark"));
    node.add<core::Button>();
    core::Node& label = place(node, "Text", {0, 2}, {size.x - 8, size.y - 6});
    if (translate)
        translated(label, std::move(caption), {.size = 22});
    else
        text(label, std::move(caption), {.size = 24});
    return node;
}

void add_slider_mode(core::Node& panel, double width) {
    core::Node& mode = place(panel, "sliderPanel", {0, 2}, {width - 20, 160});
    text(place(mode, "betMoneyText_Slider", {0, 58}, {width - 120, 46}), "0", {.size = 38, .color = gold});
    // As many stacks as there are pile pictures, the largest last.
    const auto& piles = present::catalogue::chip_pile_names;
    // The first and last stacks sit at the two ends, so n piles have n - 1 gaps and at least two
    // piles are needed. With a width of 640 and six piles the step is 100 and x runs from -250 to
    // 250.
    const double step = (width - 140) / static_cast<double>(piles.size() - 1);
    for (std::size_t k = 0; k < piles.size(); ++k) {
        core::Node& stack =
            place(mode, "bettingObjects_" + std::to_string(k),
                  {-(width - 140) / 2 + step * static_cast<double>(k), 4}, {66, 54}, Shown::No);
        picture(stack, sprite("Chips/Pile_" + std::string(piles[k]))).set_preserve_aspect(true);
    }
    core::Node& track = place(mode, "bettingSlider", {0, -50}, {width - 80, 44});
    // The track under the real slider control, which is laid over the node's picture.
    picture(track, sprite("UI/Slider_Track"));
    auto& slider = track.add<core::Slider>();
    slider.set_whole_numbers(true);
    place(track, "newMovingHandle", {0, 0}, {44, 44});
}

void add_keypad_mode(core::Node& panel, double width) {
    core::Node& mode = place(panel, "keypadPanel", {0, 2}, {width - 20, 160}, Shown::No);
    text(place(mode, "betMoneyText_Keypad", {0, 60}, {width - 120, 44}), "0", {.size = 36, .color = gold});
    // Keys 1 to 9, then 0, 00, 000, clear and back: two rows of seven.
    const char* captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "000", "C", "<"};
    const double step = (width - 60) / 7;
    for (int k = 0; k < 14; ++k) {
        // The 0.5 puts each key in the middle of its column. At width 760 the step is 100: k = 0
        // lands at -300, k = 6 at 300, and k = 7 starts the second row at -300. Names count from
        // 1, so the "0" key is keypadKey_10.
        const double x = -(width - 60) / 2 + step * (k % 7 + 0.5);
        key(mode, "keypadKey_" + std::to_string(k + 1), {x, k < 7 ? 4.0 : -52.0}, {step - 8, 48}, captions[k],
            false);
    }
}

void add_quick_set(core::Node& panel, double width, double y) {
    core::Node& quick = place(panel, "quickSetButtonParent", {0, y}, {width - 20, row});
    // 1 lower + pot, 2 lower + 3 big blinds, 3 lower + 2 big blinds, 4 half, 5 a third of the pot.
    const std::pair<const char*, bool> captions[] = {{"Pot", true},  {"3BB", false}, {"2BB", false},
                                                     {"1/2", false}, {"1/3", false}, {"Max", true}};
    const double step = (width - 60) / 6;
    for (int k = 0; k < 6; ++k) {
        // Numbered names run from 1 to 5 in caption order, so "Pot" is quickSetButton_1; the last
        // button is named by word instead.
        const std::string name = k < 5 ? "quickSetButton_" + std::to_string(k + 1) : "quickSetButton_Max";
        key(quick, name, {-(width - 60) / 2 + step * (k + 0.5), 0}, {step - 10, 48}, captions[k].first,
            captions[k].second);
    }
}

} // namespace

core::Node& add_bet_panel(core::Node& canvas, std::string name, Vec2 at, Vec2 size) {
    core::Node& panel = place(canvas, std::move(name), at, size, Shown::No);
    picture(panel, sprite("Table/BetPanel"));
    const double top = size.y / 2 - 38;
    // Three equal columns: a width of 680 gives tab = 200, so the buttons are 190 wide at -210, 0
    // and 210, with gaps of 20 between them.
    const double tab = (size.x - 80) / 3;
    button(panel, "sliderModeButton", {-tab - 10, top}, {tab - 10, 50}, "UI/Button_Gray", "Slider", 24);
    button(panel, "keypadModeButton", {0, top}, {tab - 10, 50}, "UI/Button_Gray", "Keypad", 24);
    core::Node& confirm = place(panel, "betOrRaiseButton", {tab + 10, top}, {tab - 10, 50});
    picture(confirm, sprite("UI/Button_Gold"));
    confirm.add<core::Button>();
    // This label has a name of its own, unlike the "Text" labels made by key().
    text(place(confirm, "betOrRaiseText", {0, 2}, {tab - 20, 44}), "RAISE", {.size = 28});
    add_slider_mode(panel, size.x);
    add_keypad_mode(panel, size.x);
    add_quick_set(panel, size.x, -size.y / 2 + 40);
    return panel;
}

core::Node& add_action_panel(core::Node& canvas, Vec2 at, double step, Vec2 button_size) {
    // Wide enough for three buttons whose centres are one step apart: a step of 300 and buttons
    // 260 wide give 860, with centres at -300, 0 and 300.
    core::Node& panel = place(canvas, "actionPanel", at, {step * 2 + button_size.x, button_size.y});
    auto& pictures = panel.add<table::ActionPanelPictures>().sprites;
    // Both lists follow the button order, fold, check, bet. Call and raise have no button of their
    // own, so their pictures are held separately.
    pictures.actionSpriteFalse = {sprite("Table/Action_Off"), sprite("Table/Action_Off"),
                                  sprite("Table/Action_Off")};
    pictures.actionSpriteTrue = {sprite("Table/Action_Fold"), sprite("Table/Action_Check"),
                                 sprite("Table/Action_Bet")};
    pictures.actionSpriteCall = sprite("Table/Action_Call");
    pictures.actionSpriteRaise = sprite("Table/Action_Raise");
    // Images 6, 5 and 7 of the table's action sprites.
    const char* images[] = {"Table/Action_Fold", "Table/Action_Check", "Table/Action_Bet"};
    const char* words[] = {"FOLD", "CHECK", "BET"};
    for (int k = 0; k < 3; ++k) {
        const std::string index = std::to_string(k);
        core::Node& action = place(panel, "actionButton_" + index, {(k - 1) * step, 0}, button_size);
        action.add<core::Button>().set_interactable(false);
        picture(place(action, "actionImg_" + index, {0, 0}, button_size), sprite(images[k]));
        text(place(action, "actionText_" + index, {0, 4}, {button_size.x - 20, 44}), words[k], {.size = 32});
        if (k != 1)
            continue;
        // Only the middle button gets this line, set along its lower edge and inactive at first,
        // as its text is still empty.
        core::Node& amount =
            place(action, "callMoney", {0, -button_size.y / 2 + 16}, {button_size.x - 20, 26});
        text(amount, "", {.size = 20, .color = rgb(255, 241, 118)});
        amount.set_active(false);
    }
    return panel;
}

} // namespace holdem::scenes
