/*
 * Builds the table's menu and the big-blind choice as node trees. add_table_menu puts everything
 * below one canvas-sized node, subScript, so positions in the layout count from the canvas centre
 * for its direct children. The panels that open on demand are built complete but hidden, while the
 * menu button, the quit button and the reservation marker start active. Sizes follow from the
 * entry tables and the layout, so a new menu entry or hand rank makes its panel taller.
 */
#include "tools/scenes/menu_nodes.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/toggle.h"
#include "tools/scenes/scene_kit.h"

#include <array>
#include <string>

namespace holdem::scenes {
namespace {

// Used for the titles of the panels.
const Color menu_gold = rgb(229, 190, 74);

// The name is the node's name, by which other code such as the previews can find it; the caption
// goes to button() as the words to show.
struct MenuEntry {
    const char* name;
    const char* sprite;
    const char* caption;
};

// Top to bottom.
constexpr std::array<MenuEntry, 6> menu_entries{{
    {"handRankButton", "UI/Button_Dark", "Hand Rankings"},
    {"optionButton", "UI/Button_Dark", "Sound"},
    {"sitOutButton", "UI/Button_Gray", "Sit Out"},
    {"watchingModeButton", "UI/Button_Blue", "Watching"},
    {"ChangeRoomButton", "UI/Button_Dark", "Move Room"},
    {"exitButton", "UI/Button_Red", "Leave Table"},
}};

// Best hand first, as the result pictures are named.
constexpr std::array<const char*, 10> hand_ranks{
    "Royal Straight Flush", "Straight Flush", "Four of a Kind", "Full House", "Flush", "Straight",
    "Three of a Kind",      "Two Pair",       "One Pair",       "High Card",
};

// Distance between the centres of two menu buttons; they are 70 high, which leaves 10 between
// them.
constexpr double menu_step = 80;

// A dark panel the table does not show through: an opaque ground under the panel's frame.
void opaque_panel(core::Node& panel, Vec2 size) {
    // The ground is 22 units smaller on each side, so it stays within the frame's outline. It is
    // placed first because the frame has to lie over it.
    picture(place(panel, "ground", {0, 0}, {size.x - 44, size.y - 44}), "", rgb(22, 30, 36));
    picture(place(panel, "frame", {0, 0}, size), sprite("UI/Panel_Dark"));
}

void add_menu_panel(core::Node& menu, const TableLayout& layout) {
    // The panel hangs below where the two-button panel had its top edge.
    const double height = menu_step * menu_entries.size() + 30;
    // The top edge is fixed and the centre is worked out from it, so further entries make the
    // panel grow downwards only. Six entries give a height of 80 * 6 + 30 = 510, with the centre
    // 255 below the top.
    const double top = layout.menu_panel.y + 115;
    core::Node& panel =
        place(menu, "menuPanel", {layout.menu_panel.x, top - height / 2}, {300, height}, Shown::No);
    picture(panel, sprite("UI/Panel_Dark"));
    for (std::size_t k = 0; k < menu_entries.size(); ++k) {
        const MenuEntry& entry = menu_entries[k];
        // With six entries the first button lies at 255 - 15 - 40 = 200 and the last at -200.
        const double y = height / 2 - 15 - menu_step * (k + 0.5);
        button(panel, entry.name, {0, y}, {260, 70}, entry.sprite, entry.caption, 28);
    }
}

void add_hand_rank_chart(core::Node& menu) {
    const double step = 62;
    // Ten ranks at 62 each and 100 for the title and margins make the chart 720 high.
    const Vec2 size{520, step * hand_ranks.size() + 100};
    core::Node& chart = place(menu, "HandRank", {0, 0}, size, Shown::No);
    opaque_panel(chart, size);
    translated(place(chart, "Title", {0, step * hand_ranks.size() / 2 + 14}, {480, 50}), "Hand Rankings",
               {.size = 34, .color = menu_gold});
    for (std::size_t k = 0; k < hand_ranks.size(); ++k) {
        // Dividing by 2.0 makes the sum a double before k is taken off; in unsigned whole numbers
        // the lower rows would wrap round to huge values. The rows run from 259 for k = 0 to -299
        // for k = 9, and the shift of 20 makes room for the title.
        const double y = step * (hand_ranks.size() / 2.0 - k - 0.5) - 20;
        picture(place(chart, "handRank_" + std::to_string(k), {0, y}, {440, 56}),
                sprite("GameResult/" + std::string(hand_ranks[k])))
            .set_preserve_aspect(true);
    }
}

// At height 0 the marker waits just above the top edge; a reservation slides it 90 units down.
void add_reservation_marker(core::Node& menu, const TableLayout& layout) {
    // The marker is 80 high, so a centre 45 above the canvas edge leaves its lower side 5 units
    // outside.
    const Vec2 at{layout.menu_button.x - 300, layout.canvas.y / 2 + 45};
    core::Node& marker = place(menu, "ExitReservationButton", at, {280, 80});
    marker.add<core::Button>();
    // The picture is a child of its own so that it can slide while its parent keeps its place.
    core::Node& image = place(marker, "ExitReservationImage", {0, 0}, {280, 80});
    picture(image, sprite("UI/Button_Gold"));
    text(place(image, "ExitReservationText", {0, 2}, {260, 64}), "", {.size = 28, .color = rgb(38, 30, 10)});
}

core::Node& volume_row(core::Node& panel, std::string name, double y, std::string caption) {
    // The caption has to be built first, since name is moved from when the track is placed. It
    // spans -340 to -120 and the track -100 to 320, so they do not meet.
    translated(place(panel, name + "Caption", {-230, y}, {220, 50}), std::move(caption),
               {.size = 28, .alignment = core::TextAlignment::MiddleLeft});
    core::Node& track = place(panel, std::move(name), {110, y}, {420, 40});
    picture(track, sprite("UI/Slider_Track"));
    track.add<core::Slider>();
    return track;
}

// The rows are 80 apart from 130 down to the vibration row at -110, and the back button stands at
// -220.
void add_option_panel(core::Node& menu) {
    core::Node& panel = place(menu, "inGameOptionPanel", {0, 0}, {760, 560}, Shown::No);
    opaque_panel(panel, {760, 560});
    translated(place(panel, "Title", {0, 226}, {600, 56}), "Sound", {.size = 38, .color = menu_gold});
    volume_row(panel, "masterSlider", 130, "Master Volume");
    volume_row(panel, "bgmSlider", 50, "Music");
    volume_row(panel, "sfxSlider", -30, "Sound");
    translated(place(panel, "vibrationCaption", {-230, -110}, {220, 50}), "Vibration",
               {.size = 28, .alignment = core::TextAlignment::MiddleLeft});
    core::Node& vibration = place(panel, "vibrationSwitch", {0, -110}, {120, 60});
    picture(vibration, sprite("UI/Toggle_On"));
    vibration.add<core::Button>();
    // The options screen hides this row at a table.
    place(panel, "fullScreenRow", {0, -170}, {600, 50}, Shown::No);
    button(panel, "optionBackButton", {0, -220}, {260, 76}, "UI/Button_Blue", "Back", 30);
}

// The quit button beside the menu button, and its confirmation over a dimmed table.
void add_quit_confirmation(core::Node& menu, const TableLayout& layout) {
    // A second canvas-sized parent, so that the menu button's position from the layout can be used
    // here unchanged.
    core::Node& quit = place(menu, "ExitHoldem", {0, 0}, layout.canvas);
    core::Node& open = place(quit, "exitHoldemButton", offset(layout.menu_button, {-110, 0}), {80, 80});
    picture(open, sprite("UI/Close"));
    open.add<core::Button>();
    core::Node& dim = place(quit, "exitHoldemPanel", {0, 0}, layout.canvas, Shown::No);
    picture(dim, sprite("UI/Dim"));
    const Vec2 size{760, 360};
    // The box is a child of the dimmed picture, so showing or hiding exitHoldemPanel takes the
    // whole confirmation with it.
    core::Node& panel = place(dim, "exitHoldemBox", {0, 0}, size);
    opaque_panel(panel, size);
    text(place(panel, "exitHoldemText", {0, 60}, {680, 140}), "", {.size = 32});
    button(panel, "exitHoldemConfirm", {-170, -110}, {280, 86}, "UI/Button_Red", "Confirm", 32);
    button(panel, "exitHoldemCancel", {170, -110}, {280, 86}, "UI/Button_Gray", "Cancel", 32);
}

} // namespace

void add_table_menu(core::Node& canvas, const TableLayout& layout) {
    core::Node& menu = place(canvas, "subScript", {0, 0}, layout.canvas);
    core::Node& open = place(menu, "menuButton", layout.menu_button, {88, 88});
    picture(open, sprite("UI/Menu"));
    open.add<core::Button>();
    add_menu_panel(menu, layout);
    // Starts hidden, whatever the layout, and has to be switched on when a seat can be taken.
    button(menu, "participationButton", layout.participation, {340, 96}, "UI/Button_Green", "Take a seat", 34)
        .set_active(false);
    add_reservation_marker(menu, layout);
    add_hand_rank_chart(menu);
    add_option_panel(menu);
    add_quit_confirmation(menu, layout);
}

void add_big_blind_panel(core::Node& canvas, const TableLayout& layout) {
    // In the action panel's place, which stays hidden while the choice is open.
    const bool wide = layout.orientation == Orientation::Horizontal;
    const Vec2 button_size = wide ? Vec2{300, 84} : Vec2{500, 100};
    // Two buttons with 10 between them and 10 around them: 300 by 84 buttons give a panel of 630
    // by 104.
    const Vec2 size{button_size.x * 2 + 30, button_size.y + 20};
    core::Node& panel = place(canvas, "bigBlindRequestPanel", layout.action_panel, size, Shown::No);
    picture(panel, sprite("UI/Panel_Dark"));
    const char* captions[] = {"Play Next Hand", "Wait for Big Blind"};
    for (int k = 0; k < 2; ++k) {
        // Gives -155 and 155 for buttons 300 wide, and -255 and 255 for those 500 wide.
        const Vec2 at{(k - 0.5) * (button_size.x + 10), 0};
        core::Node& choice = button(panel, "bigBlindRequestButton_" + std::to_string(k), at, button_size,
                                    "UI/Button_Dark", captions[k], 26);
        // The caption moves right of the check box.
        core::Node* caption = choice.find_by_name("Text");
        caption->set_position({28, 2, 0});
        // On a button 300 wide the check box spans -136 to -96 and the caption -82 to 138, so a
        // gap of 14 stays between them.
        caption->set_size({button_size.x - 80, button_size.y - 8});
        core::Node& toggle =
            place(choice, "bigBilndToogle_" + std::to_string(k), {-button_size.x / 2 + 34, 0}, {40, 40});
        picture(toggle, sprite("UI/Toggle_Off"));
        toggle.add<core::Toggle>();
        // The check mark starts hidden, so neither choice looks ticked at first.
        picture(place(toggle, "bigBlindRequestImg_" + std::to_string(k), {0, 0}, {36, 36}, Shown::No),
                sprite("UI/Check"));
    }
}

} // namespace holdem::scenes
