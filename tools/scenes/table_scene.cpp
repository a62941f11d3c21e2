/*
 * Builds the poker table's node tree from a TableLayout and returns it as scene text. build_canvas
 * makes the camera and canvas roots, then runs the add_* helpers in turn, each hanging its own
 * nodes on the shared canvas. Positions come from the layout, with y growing upwards, and names
 * with a number suffix tie related nodes together across helpers. Nodes that belong to a later
 * moment of play are created hidden, so the text already holds them. Component kinds must be
 * registered before the tree is written, and a preview look is filled in between building and
 * writing.
 */
#include "tools/scenes/table_scene.h"

#include "client/core/scene/components/audio_listener.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/scene.h"
#include "client/present/present_components.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/scene_settings.h"
#include "client/table/table_components.h"
#include "tools/scenes/bet_panel_nodes.h"
#include "tools/scenes/compact_json.h"
#include "tools/scenes/figure_animators.h"
#include "tools/scenes/scene_kit.h"
#include "tools/scenes/seat_nodes.h"
#include "tools/scenes/table_preview.h"

namespace holdem::scenes {
namespace {

const Color soft_white = rgb(255, 255, 255, 215);
// Shared by the slots, the community cards and the area add_seats keeps clear, so a change here
// moves all three together.
constexpr Vec2 board_card{100, 140};
// Keeps the 5:7 proportion of board_card at 60 percent of its size, so the same card art is not
// stretched.
constexpr Vec2 flying_card{60, 84};
constexpr double button_size = 52;
// Used both for the badge and for the keep-clear area handed to the opponent seats; the two must
// stay equal.
constexpr Vec2 pot_size{270, 60};

void add_settings(core::Node& canvas) {
    auto& settings = canvas.add<table::HoldemTableSettings>();
    settings.cardOpenSpeed = 4;
    settings.objectMoveSpeed = 2;
    settings.bettingTime = 13;
    settings.IsTableChipTrans = false;
    settings.backCardSprite = card_sprite("CardBack");
    // 0-2 fold, call, raise facing a bet; 5-7 check, fold, bet with nothing to call; 3 and 4 unused.
    settings.actionSprite = {sprite("Table/Action_Fold"),  sprite("Table/Action_Call"),
                             sprite("Table/Action_Raise"), sprite("Table/Action_Off"),
                             sprite("Table/Action_Off"),   sprite("Table/Action_Check"),
                             sprite("Table/Action_Fold"),  sprite("Table/Action_Bet")};
    settings.turnSprites = {sprite("Table/TurnFrame_0"), sprite("Table/TurnFrame_1")};
}

void add_room(core::Node& canvas, const TableLayout& layout) {
    // Every orientation other than Horizontal falls through to the _V pictures.
    const bool wide = layout.orientation == Orientation::Horizontal;
    picture(place(canvas, "Background", {0, 0}, layout.canvas),
            sprite(wide ? "Table/Room_H" : "Table/Room_V"));
    picture(place(canvas, "TableFelt", layout.felt, layout.felt_size),
            sprite(wide ? "Table/Felt_H" : "Table/Felt_V"));
}

void add_room_info(core::Node& canvas, const TableLayout& layout) {
    core::Node& panel = place(canvas, "RoomInfo", layout.room_info, {330, 176});
    picture(panel, sprite("Table/InfoPanel"));
    const char* names[] = {"isANTI", "sB", "bB", "minBuyIn", "maxBuyIn"};
    const char* texts[] = {"ANTI : False", "Small Blind : 0", "Big Blind : 0", "MIN BuyIn : 0",
                           "MAX BuyIn : 0"};
    // Rows are centred on the panel: y runs 64, 32, 0, -32, -64. Each is 30 high, so the block
    // spans 79 to -79 and fits the 176-high panel. The names and texts arrays are matched by index
    // and must keep the same length as this loop.
    for (int line = 0; line < 5; ++line)
        text(place(panel, names[line], {0, 64 - line * 32.0}, {300, 30}), texts[line],
             {.size = 22, .color = soft_white, .alignment = core::TextAlignment::MiddleLeft});
}

void add_dealer(core::Node& canvas, const TableLayout& layout) {
    const double size = layout.dealer_size;
    core::Node& dealer = place(canvas, "dealerImage", layout.dealer, {size, size});
    picture(dealer, sprite("GamePlaying/InGameDealer1")).set_preserve_aspect(true);
    add_standby_animator(dealer);
    picture(place(dealer, "Frame", {0, 0}, {size * 1.24, size * 1.24}), sprite("Table/TurnFrame_0"));
    // The plate's centre lies 14 below the portrait's lower edge and its half height is 17, so it
    // overlaps the portrait by 3 at any dealer size.
    picture(place(dealer, "Plate", {0, -size / 2 - 14}, {150, 34}), sprite("Table/DealerPlate"));
}

// Lays out five places centred on layout.board: k = 2 sits on the centre, k = 0 two steps to the
// left and k = 4 two steps to the right. Three separate loops create all slots first, then all
// lights, then all cards, so nodes of one kind stay together in sibling order.
void add_board(core::Node& canvas, const TableLayout& layout) {
    for (int k = 0; k < 5; ++k) {
        const Vec2 at = offset(layout.board, {(k - 2) * layout.card_step, 0});
        picture(place(canvas, "boardSlot_" + std::to_string(k), at, board_card), sprite("Table/CardSlot"));
    }
    for (int k = 0; k < 5; ++k) {
        const Vec2 at = offset(layout.board, {(k - 2) * layout.card_step, 0});
        // At 140 by 180 the light reaches 20 past the card on each side, which leaves a rim
        // visible around it. It starts hidden.
        core::Node& light = place(canvas, "cardLight_" + std::to_string(k), at, {140, 180}, Shown::No);
        auto& glow = light.add<core::SkeletalAnimation>();
        glow.set_skeleton("Table/CardLight");
        glow.set_clips({{"animation", 1.0}});
    }
    for (int k = 0; k < 5; ++k) {
        const Vec2 at = offset(layout.board, {(k - 2) * layout.card_step, 0});
        // The face is only a starting picture; the card node is hidden until something shows it.
        picture(place(canvas, "communityCard_" + std::to_string(k), at, board_card, Shown::No),
                card_sprite("S2"));
    }
}

void add_pot(core::Node& canvas, const TableLayout& layout) {
    core::Node& badge = place(canvas, "POTBadge", layout.pot, pot_size, Shown::No);
    picture(badge, sprite("Table/PotBadge"));
    translated(place(badge, "Title", {-62, 0}, {70, 40}), "Pot", {.size = 22, .color = gold});
    text(place(badge, "POTTableMoneyUI", {42, 0}, {160, 44}), "0", {.size = 28});
    point(canvas, "chipPilePoint", layout.chip_pile);
    // A child of the canvas rather than of the badge, so hiding the badge does not hide it. It
    // starts blank instead of at "0", so nothing shows under an empty chip pile.
    text(place(canvas, "TableMoneyUI", offset(layout.chip_pile, {0, -52}), {200, 30}), "",
         {.size = 22, .color = gold});
}

// Dealer-button places: the local seat's, one per opponent view, and the resting place.
void add_button_places(core::Node& canvas, const TableLayout& layout, Vec2 rest) {
    // Numbering is shifted by one against the seat views: point 0 is the local seat and view v
    // uses point v + 1. With eight opponents, points 1 to 8 are theirs, 9 is the spectator's view
    // and 10 the resting place. Adding a point in between would shift the last two.
    point(canvas, "dealerChipPoints_0", offset(layout.hero.at, layout.hero.button));
    for (std::size_t view = 0; view < layout.opponents.size(); ++view)
        point(canvas, "dealerChipPoints_" + std::to_string(view + 1),
              opponent_button_place(layout.opponents[view], layout.centre));
    // The view at the local seat's place (watching) uses the local seat's button place.
    point(canvas, "dealerChipPoints_" + std::to_string(layout.opponents.size() + 1),
          offset(layout.hero.at, layout.hero.button));
    point(canvas, "dealerChipPoints_" + std::to_string(layout.opponents.size() + 2), rest);
}

void add_seats(core::Node& canvas, const TableLayout& layout) {
    // The areas opponent seats are given to avoid. Five card centres span four steps, and half a
    // card sticks out at either end, hence card_step * 4 plus one card width: a step of 110 gives
    // 540.
    const SeatSurroundings around{
        .centre = layout.centre,
        .canvas = layout.canvas,
        .keep_clear = {{layout.board, {layout.card_step * 4 + board_card.x, board_card.y}},
                       {layout.pot, pot_size}}};
    for (std::size_t view = 0; view < layout.opponents.size(); ++view)
        add_opponent_seat(canvas, static_cast<int>(view), layout.opponents[view], around);
    // A spectator's view of the local seat's place, centred where the local seat stands.
    const Vec2 local_place{layout.hero.at.x, layout.hero.at.y + layout.hero.portrait.y};
    // Takes the next view number after the real opponents, which matches its button point in
    // add_button_places. It is switched off because it shares the local seat's place.
    add_opponent_seat(canvas, static_cast<int>(layout.opponents.size()), local_place, around)
        .set_active(false);
    add_local_seat(canvas, layout.hero);
}

void add_flying_things(core::Node& canvas, const TableLayout& layout, Vec2 start, Vec2 rest) {
    // Starts at the same `rest` position as the last dealerChipPoints entry, so the button begins
    // exactly where that point lies.
    picture(place(canvas, "dealerChip", rest, {button_size, button_size}), sprite("Table/DealerButton"));
    // An empty holder the size of the canvas and centred on it, so positions inside it equal
    // canvas positions.
    place(canvas, "throwingChipsParent", {0, 0}, layout.canvas);
    // Counts up to layout.seats, not to the number of opponent views as add_seats does. All flying
    // cards wait hidden at the start point.
    for (int view = 0; view < layout.seats; ++view)
        picture(place(canvas, "backCardForOtherPlayersHandCard_" + std::to_string(view), start, flying_card,
                      Shown::No),
                card_sprite("CardBack"));
    picture(place(canvas, "backCardForPlayerHandCard", start, flying_card, Shown::No),
            card_sprite("CardBack"));
    picture(place(canvas, "backCardForCommunityCard", start, flying_card, Shown::No),
            card_sprite("CardBack"));
}

void add_banners(core::Node& canvas, const TableLayout& layout) {
    core::Node& showdown = place(canvas, "showDown", layout.board, {640, 160}, Shown::No);
    auto& banner = showdown.add<core::SkeletalAnimation>();
    banner.set_skeleton("Table/ShowDown");
    banner.set_clips({{"animation", 1.2}});
    // The winning hand's name under the board (GameResultBanner).
    core::Node& result =
        place(canvas, "resultBanner", offset(layout.board, {0, -150}), {480, 120}, Shown::No);
    // The banner's centre is 150 below the board and its half height is 60, so its top edge stays
    // 20 clear of the 140-high cards.
    picture(place(result, "resultImage", {0, 0}, {480, 120}), sprite("GameResult/High Card"));
    core::Node& notice = place(canvas, "Notice", layout.board, {760, 110}, Shown::No);
    picture(notice, sprite("UI/Panel_Dark"));
    translated(place(notice, "Text", {0, 0}, {720, 90}), "The bet has reached the table limit.",
               {.size = 30});
}

void add_action_controls(core::Node& canvas, const TableLayout& layout) {
    const char* toggle_names[] = {"checkFoldToggle_", "checkCallToggle_"};
    const char* toggle_keys[] = {"Check/Fold", "Check/Call"};
    for (int k = 0; k < 2; ++k) {
        core::Node& toggle = place(canvas, toggle_names[k], layout.toggles[k], layout.toggle_size, Shown::No);
        picture(toggle, sprite("Table/PreAction_Off"));
        toggle.add<core::Toggle>();
        // The label is 70 narrower than the toggle and shifted 26 right, leaving room at the left
        // edge. For a width of 300 the label is 230 wide, with 61 free on the left and 9 on the
        // right.
        translated(place(toggle, "Label", {26, 0}, {layout.toggle_size.x - 70, layout.toggle_size.y - 8}),
                   toggle_keys[k], {.size = 24, .alignment = core::TextAlignment::MiddleLeft});
    }
    add_action_panel(canvas, layout.action_panel, layout.action_step, layout.action_size);
}

void add_menu(core::Node& canvas, const TableLayout& layout) {
    core::Node& menu = place(canvas, "subScript", {0, 0}, layout.canvas);
    core::Node& open = place(menu, "menuButton", layout.menu_button, {88, 88});
    picture(open, sprite("UI/Menu"));
    open.add<core::Button>();
    core::Node& panel = place(menu, "menuPanel", layout.menu_panel, {300, 230}, Shown::No);
    picture(panel, sprite("UI/Panel_Dark"));
    // Two 84-high buttons at 52 above and below the centre leave a gap of 20 between them and 21
    // to the panel's upper and lower edges.
    button(panel, "watchingModeButton", {0, 52}, {260, 84}, "UI/Button_Blue", "Watching");
    button(panel, "sitOutButton", {0, -52}, {260, 84}, "UI/Button_Gray", "Sit Out");
    // Hangs on the menu node, not on the panel, so it can be shown while the panel is closed.
    button(menu, "participationButton", layout.participation, {340, 96}, "UI/Button_Green", "Take a seat", 34)
        .set_active(false);
}

void add_panels(core::Node& canvas, const TableLayout& layout) {
    // Both panels share one place and size, so they would cover each other if shown together.
    for (const char* name : {"bettingPanel", "bettingPanel_After_Preflop"})
        add_bet_panel(canvas, name, layout.betting_panel, layout.betting_panel_size);
    const bool wide = layout.orientation == Orientation::Horizontal;
    core::Node& blind =
        place(canvas, "bigBlindRequestPanel", offset(layout.board, {0, wide ? -250.0 : -320.0}),
              {wide ? 760.0 : 900.0, 150}, Shown::No);
    picture(blind, sprite("UI/Panel_Dark"));
    translated(place(blind, "Title", {0, 0}, {700, 60}), "Wait for Big Blind", {.size = 32, .color = gold});
    core::Node& rebuy = place(canvas, "rebuyPanel", {0, 0}, {wide ? 900.0 : 960.0, 560}, Shown::No);
    picture(rebuy, sprite("UI/Panel_Dark"));
    translated(place(rebuy, "Title", {0, 230}, {600, 60}), "Rebuy", {.size = 40, .color = gold});
}

// Builds the full-canvas squeeze overlay, hidden as a whole through its root. Sibling order
// matters: glow, the two card faces, the back covering them, then the sweeping light. Both lights
// begin with alpha 0, so they stay invisible until their colour is changed, even when active.
void add_squeeze(core::Node& canvas, const TableLayout& layout) {
    const SqueezeLayout& squeeze = layout.squeeze;
    core::Node& overlay = place(canvas, "dragCanvas", {0, 0}, layout.canvas, Shown::No);
    picture(overlay, "", rgb(4, 8, 12, 215));
    core::Node& figure = place(overlay, "dragCanvasCharacter", squeeze.character,
                               {squeeze.character_size, squeeze.character_size});
    picture(figure, sprite("GamePlaying/NOAH")).set_preserve_aspect(true);
    add_character_animator(figure, CharacterCycler::CharacterAnimation);
    // The first light glows behind the cards from the start; the second sweeps across on a drag.
    core::Node& glow = place(overlay, "lightEff_0", squeeze.card, {squeeze.light_size, squeeze.light_size});
    picture(glow, sprite("Table/SqueezeLight")).set_color(rgb(255, 255, 255, 0));
    for (int k = 0; k < 2; ++k)
        picture(place(overlay, "myCardEff_" + std::to_string(k), squeeze.card, squeeze.card_size),
                big_card_sprite(k == 0 ? "S14" : "H14"));
    picture(place(overlay, "backCard", squeeze.card, squeeze.card_size), big_card_sprite("CardBack"));
    core::Node& sweep = place(overlay, "lightEff_1", squeeze.light_start,
                              {squeeze.light_size, squeeze.light_size}, Shown::No);
    picture(sweep, sprite("Table/SqueezeLight")).set_color(rgb(255, 255, 255, 0));
    // The target points scale with back_travel. For a travel of 400 the first two lie 200 and 400
    // to the right of the card, and the third lies 920 right of and 340 below the light's start.
    const double travel = squeeze.back_travel;
    point(overlay, "myDestPos_0", offset(squeeze.card, {travel / 2, 0}));
    point(overlay, "myDestPos_1", offset(squeeze.card, {travel, 0}));
    point(overlay, "myDestPos_2", offset(squeeze.light_start, {2.3 * travel, -0.85 * travel}));
    translated(place(overlay, "squeezeHint", squeeze.hint, {700, 50}),
               "Drag the card to the right to see it.", {.size = 30, .color = soft_white});
}

void add_message_box(core::Node& canvas, const TableLayout& layout) {
    core::Node& box = place(canvas, "messageBox_OK", {0, 0}, layout.canvas, Shown::No);
    picture(box, sprite("UI/Dim"));
    const bool wide = layout.orientation == Orientation::Horizontal;
    const Vec2 size = wide ? Vec2{820, 420} : Vec2{900, 520};
    core::Node& panel = place(box, "Panel", {0, 0}, size);
    picture(panel, sprite("UI/Panel_Dark"));
    text(place(panel, "textInMessageBox_OK", {0, 50}, {size.x - 80, size.y - 200}), "", {.size = 32});
    // The button's centre is 80 above the panel's lower edge. In the 420-high panel it tops out at
    // -85 and the text box ends at -60; at 520 these are -135 and -110, so the gap is 25 either
    // way.
    button(panel, "messageBox_OK_Button", {0, -size.y / 2 + 80}, {260, 90}, "UI/Button_Blue", "OK", 34);
}

void add_sounds(core::Node& canvas) {
    // The built-in clip of every list entry, written out in full.
    place(canvas, "PlayerMatchSFXList", {0, 0}, {10, 10}).add<table::PlayerMatchSFXList>();
}

// The returned reference points into `scene` and is valid only while that scene lives.
core::Node& build_canvas(core::Scene& scene, const TableLayout& layout) {
    scene.add_root("Main Camera").add<core::AudioListener>();
    core::Node& canvas = scene.add_root("Canvas");
    // Set by hand because add_root takes only a name, unlike place, which takes a size.
    canvas.set_size(layout.canvas);
    add_settings(canvas);
    add_room(canvas, layout);
    add_room_info(canvas, layout);
    add_dealer(canvas, layout);
    add_board(canvas, layout);
    add_pot(canvas, layout);
    // Both points are derived from the dealer's portrait so they follow it. For a dealer at (0,
    // 300) of size 200, `start` is (0, 156), below the portrait, and `rest` is (-146, 210), beside
    // its lower left corner. They are computed once here because several helpers must agree on
    // them.
    const Vec2 start = offset(layout.dealer, {0, -layout.dealer_size / 2 - 44});
    const Vec2 rest = offset(layout.dealer, {-layout.dealer_size / 2 - 46, -layout.dealer_size / 2 + 10});
    point(canvas, "startPoint", start);
    add_button_places(canvas, layout, rest);
    add_seats(canvas, layout);
    add_flying_things(canvas, layout, start, rest);
    add_banners(canvas, layout);
    add_action_controls(canvas, layout);
    add_menu(canvas, layout);
    add_panels(canvas, layout);
    add_squeeze(canvas, layout);
    add_message_box(canvas, layout);
    add_sounds(canvas);
    return canvas;
}

} // namespace

std::string table_scene_text(const TableLayout& layout, Look look) {
    // The writer stores only the component kinds it knows.
    present::register_present_components();
    table::register_table_components();
    core::Scene scene(layout.scene, 0);
    core::Node& canvas = build_canvas(scene, layout);
    // The preview edits nodes that already exist, so it needs the finished canvas and must run
    // before the text is written. AsLoaded skips it and keeps the hidden and blank starting state.
    if (look != Look::AsLoaded)
        fill_for_preview(canvas, layout, look);
    return compact_scene_text(scene);
}

} // namespace holdem::scenes
