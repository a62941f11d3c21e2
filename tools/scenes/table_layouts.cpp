/*
 * Holds the positions and sizes for the four table scenes as plain data. Two functions, one for
 * each orientation, fill in what the six-seat and nine-seat scenes share and take the scene name,
 * seat count, dealer place and opponents as arguments. The finished layouts are built once and
 * handed out by reference. Hero positions are relative to the local seat, the opponents' are on
 * the canvas, and sizes are full widths and heights.
 */
#include "tools/scenes/table_layouts.h"

namespace holdem::scenes {
namespace {

// 1920 × 1080: a wide oval, the dealer on the top rail, the local seat at the bottom centre with
// its cards to the right of the portrait, the action buttons bottom right.
constexpr HeroLayout hero_horizontal{.at = {0, -395},
                                     .portrait = {-95, 10},
                                     .portrait_size = 128,
                                     .plate = {-95, -74},
                                     .plate_size = {240, 66},
                                     .cards = {{78, 14}, {158, 14}},
                                     .card_size = {104, 146},
                                     .card_tilt = 6,
                                     .rank_text = {118, -84},
                                     .bet = {0, 150},
                                     .button = {-235, 100}};

// The back travels 380 over a card 320 wide, so at full travel it has cleared the first card by
// 60. The second card, at half the travel, has moved 190 and still lies partly under the first.
constexpr SqueezeLayout squeeze_horizontal{.character = {-600, -40},
                                           .character_size = 420,
                                           .card = {-40, -40},
                                           .card_size = {320, 448},
                                           .back_travel = 380,
                                           .light_start = {-260, 200},
                                           .light_size = 520,
                                           .hint = {170, -330}};

// 1080 × 1920: a tall oval, seats down both sides, the local seat at the bottom above the action
// buttons, which span the bottom edge.
constexpr HeroLayout hero_vertical{.at = {0, -680},
                                   .portrait = {-140, 22},
                                   .portrait_size = 150,
                                   .plate = {-140, -78},
                                   .plate_size = {270, 70},
                                   .cards = {{52, 22}, {148, 22}},
                                   .card_size = {118, 165},
                                   .card_tilt = 6,
                                   .rank_text = {100, -86},
                                   .bet = {0, 170},
                                   .button = {-300, 120}};

// Travel equals the card's width here, so a fully drawn back ends edge to edge with the first
// card; the second card has then moved 150.
constexpr SqueezeLayout squeeze_vertical{.character = {0, 560},
                                         .character_size = 380,
                                         .card = {-90, -140},
                                         .card_size = {300, 420},
                                         .back_travel = 300,
                                         .light_start = {-280, 60},
                                         .light_size = 480,
                                         .hint = {0, -460}};

// A change here reaches both horizontal scenes. `seats` counts the local seat, so `opponents` must
// hold one entry fewer. The initialisers have to keep the order in which TableLayout declares its
// fields. The `participation` place equals `action_panel`, so the two are not meant to be shown
// together. Action buttons 190 wide at a step of 205 leave 15 between neighbours.
TableLayout horizontal(std::string scene, int seats, Vec2 dealer, std::vector<Vec2> opponents) {
    return {.scene = std::move(scene),
            .orientation = Orientation::Horizontal,
            .seats = seats,
            .canvas = {1920, 1080},
            .felt = {0, 20},
            .felt_size = {1540, 770},
            .centre = {0, 20},
            .dealer = dealer,
            .dealer_size = 124,
            .board = {0, 30},
            .card_step = 112,
            .pot = {0, 172},
            .chip_pile = {0, -98},
            .hero = hero_horizontal,
            .opponents = std::move(opponents),
            .room_info = {-770, 445},
            .menu_button = {880, 480},
            .menu_panel = {770, 300},
            .action_panel = {620, -470},
            .action_step = 205,
            .action_size = {190, 84},
            .toggles = {{-760, -478}, {-490, -478}},
            .toggle_size = {250, 60},
            .participation = {620, -470},
            .betting_panel = {650, -280},
            .betting_panel_size = {560, 290},
            .squeeze = squeeze_horizontal};
}

// The same rules as for horizontal(), on the tall canvas. Seats at x = ±400 sit on the sides of
// the 800 wide felt, and their 220 wide nodes end at 510, within the canvas's half width of 540.
// Three action buttons 320 wide at a step of 345 span 1010 of the 1080.
TableLayout vertical(std::string scene, int seats, Vec2 dealer, std::vector<Vec2> opponents) {
    return {.scene = std::move(scene),
            .orientation = Orientation::Vertical,
            .seats = seats,
            .canvas = {1080, 1920},
            .felt = {0, 40},
            .felt_size = {800, 1371},
            .centre = {0, 40},
            .dealer = dealer,
            .dealer_size = 124,
            .board = {0, 70},
            .card_step = 112,
            .pot = {0, 225},
            .chip_pile = {0, -88},
            .hero = hero_vertical,
            .opponents = std::move(opponents),
            .room_info = {-355, 862},
            .menu_button = {470, 890},
            .menu_panel = {360, 710},
            .action_panel = {0, -872},
            .action_step = 345,
            .action_size = {320, 100},
            .toggles = {{395, -640}, {395, -724}},
            .toggle_size = {250, 64},
            .participation = {0, -872},
            .betting_panel = {0, -650},
            .betting_panel_size = {1000, 310},
            .squeeze = squeeze_vertical};
}

} // namespace

// Built on the first call and kept until the program ends, so references into the list stay valid.
// Opponents run from the bottom left up the left side, across the top and down the right; the
// index becomes the view number, so reordering them renumbers the seats. With five opponents the
// third takes the top middle and the dealer stands to its right; with eight, two seats flank the
// top middle and the dealer stands between them.
const std::vector<TableLayout>& table_layouts() {
    static const std::vector<TableLayout> layouts = {
        horizontal("H_Player_Match_6", 6, {340, 428},
                   {{-700, -210}, {-700, 215}, {0, 400}, {700, 215}, {700, -210}}),
        horizontal("H_Player_Match_9", 9, {0, 425},
                   {{-540, -272},
                    {-820, -40},
                    {-720, 232},
                    {-290, 388},
                    {290, 388},
                    {720, 232},
                    {820, -40},
                    {540, -272}}),
        vertical("V_Player_Match_6", 6, {280, 745},
                 {{-400, -300}, {-400, 330}, {0, 705}, {400, 330}, {400, -300}}),
        vertical("V_Player_Match_9", 9, {0, 745},
                 {{-400, -390},
                  {-400, 20},
                  {-400, 420},
                  {-205, 705},
                  {205, 705},
                  {400, 420},
                  {400, 20},
                  {400, -390}}),
    };
    return layouts;
}

} // namespace holdem::scenes
