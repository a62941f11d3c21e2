/*
 * Builds the node trees of the opponents' seats and the local seat from shared parts: portrait,
 * plate, cards, overlays, bet and bubbles. An opponent's seat holds two alternatives, `emtpyInfo`
 * (shown at first) and `information` (hidden at first), while the local seat carries its parts
 * directly on its root. Bets, bubbles and back cards are placed by geometry from the seat's
 * position and its surroundings. Parts start out of sight in one of three ways, an inactive node,
 * a disabled component or a zero scale, and whoever shows a part must undo the same one.
 */
#include "tools/scenes/seat_nodes.h"

#include "client/core/scene/components/image.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "tools/scenes/figure_animators.h"
#include "tools/scenes/scene_kit.h"

#include <cmath>

namespace holdem::scenes {
namespace {

const Color odds_yellow = rgb(255, 235, 59);

// Portrait and its marks, for both kinds of seat.
constexpr double opponent_portrait = 110;
// Size of the turn frame and timer ring relative to the portrait: 110 gives 136.4.
constexpr double frame_over_portrait = 1.24;
constexpr Vec2 opponent_plate{0, -64};
constexpr Vec2 opponent_plate_size{200, 64};
// Measured from the seat's centre towards the point it faces, before any shift off a kept-clear
// area.
constexpr double bet_distance = 190;
constexpr Vec2 bet_size{150, 40};
constexpr double bet_clearance = 12;
// A bubble is drawn above the seat unless that reaches the strip along the canvas's top edge.
constexpr double bubble_rise = 118;
constexpr double bubble_height = 100;
// Height kept free of bubbles, measured down from the canvas's top edge: on a canvas 1080 high, a
// bubble above the seat must end below y = 540 - 150 = 390.
constexpr double top_strip = 150;

// Unit vector from the seat to the centre. A seat exactly on the centre has no direction, so it
// gets straight up instead of a division by zero.
Vec2 facing(Vec2 at, Vec2 centre) {
    const double dx = centre.x - at.x;
    const double dy = centre.y - at.y;
    const double length = std::hypot(dx, dy);
    return length > 0 ? Vec2{dx / length, dy / length} : Vec2{0, 1};
}

Vec2 scaled(Vec2 direction, double length) {
    return {direction.x * length, direction.y * length};
}

core::SkeletalAnimation& skeleton(core::Node& node, std::string name,
                                  std::vector<core::AnimationClip> clips) {
    auto& animation = node.add<core::SkeletalAnimation>();
    animation.set_skeleton(std::move(name));
    animation.set_clips(std::move(clips));
    return animation;
}

// The portrait with the turn marks around it. `other_turn_mark` is `myTrunObj` on the local
// seat and `myTurnObj` on an opponent's.
void add_portrait(core::Node& seat, Vec2 at, double size, const std::string& other_turn_mark) {
    const double frame = size * frame_over_portrait;
    core::Node& win = place(seat, "myWin", at, {size * 2.6, size * 2.6}, Shown::No);
    skeleton(win, "Table/WinGlow", {{"animation", 1.5}});
    core::Node& turn = place(seat, "myTurn", at, {size * 2.1, size * 2.1}, Shown::No);
    picture(turn, sprite("Table/TurnGlow"));
    core::Node& figure = place(seat, "character_2D", at, {size, size});
    picture(figure, sprite("Character_2D/NOAH")).set_preserve_aspect(true);
    add_character_animator(figure, CharacterCycler::AnimatorScript);
    core::Node& marker = place(seat, "myTrunImg", at, {frame, frame});
    picture(marker, sprite("Table/TurnFrame_0"));
    core::Node& timer = place(seat, "timerImage", at, {frame, frame});
    auto& ring = picture(timer, sprite("Table/TimerRing"));
    // A radial fill at 0 draws none of the ring, so the timer node can stay active; raising the
    // fill amount makes it appear.
    ring.set_type(core::ImageType::Filled);
    ring.set_fill_method(core::FillMethod::Radial360);
    ring.set_fill_origin(2);
    ring.set_fill_amount(0);
    // Shown by enabling the animation, which plays the action's name.
    core::Node& action = place(seat, "myAction", at, {frame * 1.2, frame * 1.2});
    std::vector<core::AnimationClip> clips;
    for (const char* name : {"CHECK", "CALL", "BET", "RAISE", "ALLIN", "FOLD"})
        clips.push_back({name, 1.0});
    // The node itself is active and just the animation is disabled, unlike the glows above, which
    // are inactive nodes.
    skeleton(action, "Table/ActionRing", std::move(clips)).set_enabled(false);
    // Sits 38 above the portrait's top edge: 93 above the centre for a portrait of 110.
    core::Node& arrow = place(seat, other_turn_mark, offset(at, {0, size / 2 + 38}), {48, 36}, Shown::No);
    picture(arrow, sprite("Table/TurnArrow"));
}

void add_plate(core::Node& seat, Vec2 at, Vec2 size, int font) {
    core::Node& plate = place(seat, "nameBox", at, size);
    picture(plate, sprite("Table/SeatPlate"));
    // Two lines share the plate's height. For a plate 64 high each line is 28 high and centred 16
    // above or below the middle, which leaves 4 between them and 2 at the rims.
    const double line = size.y / 2 - 4;
    text(place(plate, "nameLabel", {0, size.y / 4}, {size.x - 16, line}), "", {.size = font});
    text(place(plate, "moneyLabel", {0, -size.y / 4}, {size.x - 16, line}), "0",
         {.size = font, .color = gold});
}

void add_status_badge(core::Node& seat, std::string name, Vec2 at, std::string key) {
    core::Node& badge = place(seat, std::move(name), at, {150, 40}, Shown::No);
    picture(badge, sprite("Table/StatusBadge"));
    translated(place(badge, "Text", {0, 1}, {140, 34}), std::move(key), {.size = 20});
}

// Rank banner, odds, win amount and the status badges over the portrait.
void add_overlays(core::Node& seat, Vec2 portrait, double size) {
    core::Node& rank =
        place(seat, "rankImage", offset(portrait, {0, -size * 0.1}), {size * 1.9, size * 0.475});
    picture(rank, sprite("GameResult/One Pair"));
    // Active but scaled to nothing, so it shows once its scale is raised; activating the node
    // would change nothing. `plusMoney` below works the same way.
    rank.set_scale({0, 0, 1});
    core::Node& odds = place(seat, "percent", offset(portrait, {0, size / 2 + 16}), {140, 30});
    // The label is disabled, not the node, so setting the text alone does not bring the odds up.
    text(odds, "", {.size = 24, .color = odds_yellow}).set_enabled(false);
    add_status_badge(seat, "bookingLabel", offset(portrait, {0, -size * 0.2}), "Reserved");
    add_status_badge(seat, "sitOutLabel", offset(portrait, {0, -size * 0.2}), "Sit Out");
    core::Node& won = place(seat, "plusMoney", offset(portrait, {0, size / 2 + 44}), {260, 44});
    text(won, "", {.size = 32, .color = gold});
    won.set_scale({0, 0, 1});
}

// Adds a hidden card, turned by `tilt` degrees. The highlight is a child, so it moves and turns
// with the card, but it has its own hidden state: both nodes must be active for the glow to be
// seen.
void add_card(core::Node& seat, std::string name, Vec2 at, Vec2 size, double tilt, std::string sprite_path,
              bool highlight) {
    core::Node& card = place(seat, std::move(name), at, size, Shown::No);
    picture(card, std::move(sprite_path));
    card.set_rotation({0, 0, tilt});
    if (!highlight)
        return;
    core::Node& glow = place(card, "highlight", {0, 0}, {size.x * 1.24, size.y * 1.17}, Shown::No);
    picture(glow, sprite("Table/CardHighlight"));
}

void add_bet(core::Node& seat, Vec2 at) {
    core::Node& badge = place(seat, "tableMoenyParent", at, bet_size, Shown::No);
    picture(badge, sprite("Table/BetBadge"));
    text(place(badge, "tableMoney", {14, 0}, {112, 36}), "0", {.size = 22});
    // A separate mark at the badge's starting place, which stays put when the badge is moved.
    point(seat, "total_Money_Temp", at);
}

// Both bubbles share one place and height and differ in width; both start hidden.
void add_bubbles(core::Node& seat, Vec2 at) {
    core::Node& emoticon = place(seat, "emoticonBubble", at, {112, bubble_height}, Shown::No);
    picture(emoticon, sprite("UI/Bubble"));
    picture(place(emoticon, "emoticonImage", {0, 7}, {66, 66}), sprite("emoticon/Smile"))
        .set_preserve_aspect(true);
    core::Node& speech = place(seat, "speechBubble", at, {250, bubble_height}, Shown::No);
    picture(speech, sprite("UI/SpeechBubble"));
    text(place(speech, "speechText", {0, 8}, {226, 62}), "", {.size = 22, .color = rgb(38, 50, 56)});
}

// Above the seat; or beside it: outwards for a seat near the top middle, towards the middle for
// one near a side.
Vec2 bubble_place(Vec2 at, const SeatSurroundings& around) {
    // Compares the top of a bubble above the seat with the strip. On the 1080 high canvas this
    // holds for seats below y = 222, so a seat at 215 gets its bubble above and one at 232 gets it
    // at the side.
    if (at.y + bubble_rise + bubble_height / 2 < around.canvas.y / 2 - top_strip)
        return {0, bubble_rise};
    // On a canvas 1920 wide, near means within 480 of the centre. A seat at x = 290 sends its
    // bubble 185 further right, while one at x = -720 sends it 185 right, back towards the middle.
    const bool near_middle = std::abs(at.x - around.centre.x) < around.canvas.x / 4;
    // A seat on the centre line counts as left, so its bubble goes left.
    const double outwards = at.x > around.centre.x + 1 ? 1 : -1;
    return {(near_middle ? outwards : -outwards) * 185, 20};
}

// True when the gap between the two boxes is under bet_clearance on both axes. Distances between
// centres are doubled so they compare with whole sizes. The test is strict: a gap of exactly 12
// counts as clear.
bool overlaps(Vec2 at, Vec2 size, const Box& box) {
    return std::abs(at.x - box.centre.x) * 2 < size.x + box.size.x + bet_clearance * 2 &&
           std::abs(at.y - box.centre.y) * 2 < size.y + box.size.y + bet_clearance * 2;
}

// Towards the table's middle, moved up or down (away from the area) off the board and the pot.
Vec2 bet_place(Vec2 at, const SeatSurroundings& around) {
    // Worked in canvas coordinates, because the boxes are given in them. A seat at (0, 400) facing
    // (0, 20) starts its bet at (0, 210).
    Vec2 bet = offset(at, scaled(facing(at, around.centre), bet_distance));
    // One pass in list order: a bet moved off one box is tested at its new place against the boxes
    // that follow, not against earlier ones.
    for (const Box& box : around.keep_clear) {
        if (!overlaps(bet, bet_size, box))
            continue;
        const double away = bet.y >= box.centre.y ? 1 : -1;
        // Leaves exactly the clearance and keeps x. A box 60 high centred at y = 172 moves a bet
        // from 210 to 172 + 50 + 12 = 234.
        bet.y = box.centre.y + away * ((box.size.y + bet_size.y) / 2 + bet_clearance);
    }
    // Back to an offset from the seat, since the bet becomes a child of the seat root.
    return {bet.x - at.x, bet.y - at.y};
}

} // namespace

Vec2 opponent_button_place(Vec2 at, Vec2 centre) {
    const Vec2 toward = facing(at, centre);
    // `toward` turned a quarter clockwise, so the button lies to one side of the line to the
    // centre. A seat at (0, 400) facing (0, 20) gets its button at (-72, 288), in canvas
    // coordinates and not relative to the seat.
    const Vec2 across{toward.y, -toward.x};
    return offset(at, offset(scaled(toward, 112), scaled(across, 72)));
}

core::Node& add_opponent_seat(core::Node& canvas, int index, Vec2 at, const SeatSurroundings& around) {
    core::Node& seat = place(canvas, "otherPlayer_" + std::to_string(index), at, {220, 220});
    core::Node& empty =
        place(seat, "emtpyInfo", {0, 0}, {opponent_portrait * 1.24, opponent_portrait * 1.24});
    picture(empty, sprite("Table/EmptySeat"));
    translated(place(empty, "Text", {0, -86}, {200, 30}), "Empty seat",
               {.size = 20, .color = rgb(255, 255, 255, 170)});

    core::Node& taken = place(seat, "information", {0, 0}, {220, 220}, Shown::No);
    add_portrait(taken, {0, 0}, opponent_portrait, "myTurnObj");
    // Puts the back cards on the table side: left of the portrait for seats right of the centre,
    // otherwise right of it.
    const double side = at.x > around.centre.x + 1 ? -1 : 1;
    for (int k = 0; k < 2; ++k) {
        // The second card lies 16 further out, 6 lower and is turned 10 degrees more, which fans
        // the pair; `side` mirrors both offset and turn.
        core::Node& back = place(taken, "receivedBackCard_" + std::to_string(k),
                                 {side * (70 + 16 * k), 12.0 - 6 * k}, {44, 62}, Shown::No);
        picture(back, card_sprite("CardBack"));
        back.set_rotation({0, 0, -side * (8 + 10 * k)});
    }
    for (int k = 0; k < 2; ++k)
        add_card(taken, "handCard_" + std::to_string(k), {k == 0 ? -24.0 : 24.0, 8}, {74, 104},
                 k == 0 ? 6 : -6, card_sprite("CardBack"), true);
    add_plate(taken, opponent_plate, opponent_plate_size, 22);
    core::Node& hand_name = place(taken, "rank_Text", {0, -110}, {200, 28});
    // Disabled and also scaled to zero, so showing it takes both steps. The local seat's
    // `rank_Text` is merely disabled.
    text(hand_name, "", {.size = 20, .color = gold}).set_enabled(false);
    hand_name.set_scale({0, 0, 1});
    add_overlays(taken, {0, 0}, opponent_portrait);

    // Bet, stack mark and bubbles hang on the root and not on `information`, so hiding
    // `information` leaves them as they are.
    add_bet(seat, bet_place(at, around));
    // Matches the centre of the plate's money line: -64 - 64 / 4 = -80. This works from the root
    // because `information` sits at (0, 0) in it.
    point(seat, "total_Money", {opponent_plate.x, opponent_plate.y - opponent_plate_size.y / 4});
    add_bubbles(seat, bubble_place(at, around));
    return seat;
}

core::Node& add_local_seat(core::Node& canvas, const HeroLayout& hero) {
    core::Node& seat = place(canvas, "player", hero.at, {460, 280});
    add_portrait(seat, hero.portrait, hero.portrait_size, "myTrunObj");
    add_plate(seat, hero.plate, hero.plate_size, 24);
    for (int k = 0; k < 2; ++k) {
        const double tilt = k == 0 ? hero.card_tilt : -hero.card_tilt;
        add_card(seat, "handCard_" + std::to_string(k), hero.cards[k], hero.card_size, tilt,
                 card_sprite("S14"), true);
    }
    for (int k = 0; k < 2; ++k) {
        const double tilt = k == 0 ? hero.card_tilt : -hero.card_tilt;
        // Backs share place, size and tilt with the faces above, so exchanging one for the other
        // does not shift the card. They get no highlight child.
        add_card(seat, "backCard_" + std::to_string(k), hero.cards[k], hero.card_size, tilt,
                 card_sprite("CardBack"), false);
    }
    core::Node& hand_name = place(seat, "rank_Text", hero.rank_text, {240, 34});
    text(hand_name, "", {.size = 26, .color = gold}).set_enabled(false);
    add_overlays(seat, hero.portrait, hero.portrait_size);
    add_bet(seat, hero.bet);
    point(seat, "total_Money", {hero.plate.x, hero.plate.y - hero.plate_size.y / 4});
    // No test against the top strip here: the bubbles go 128 above the portrait's centre.
    add_bubbles(seat, offset(hero.portrait, {0, bubble_rise + 10}));
    return seat;
}

} // namespace holdem::scenes
