// The card squeeze: the overlay over which the player drags the second hole card out from under
// the first, and which closes on release or late in the turn.
#include "client/core/device.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/graphic.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/seats/player_script.h"

#include <algorithm>

namespace holdem::table {
namespace {

using Sfx = core::MainPlaying_SFX_List;

// A missing node yields the origin, so callers can record positions without testing every
// reference.
core::Vec3 position_of(const core::NodeRef& node) {
    return node ? node->position() : core::Vec3{};
}

void set_x(core::Node& node, double x) {
    auto position = node.position();
    position.x = x;
    node.set_position(position);
}

void move_by(core::Node& node, double dx, double dy) {
    auto position = node.position();
    position.x += dx;
    position.y += dy;
    node.set_position(position);
}

// Turns about the axis out of the screen.
void turn_by(core::Node& node, double degrees) {
    auto rotation = node.rotation();
    rotation.z += degrees;
    node.set_rotation(rotation);
}

void set_turn(core::Node& node, double degrees) {
    node.set_rotation({0, 0, degrees});
}

// The light's opacity lives on its picture when it has one, else on the node.
core::Color colour_of(const core::Node& node) {
    if (const auto* graphic = node.get<core::Graphic>())
        return graphic->color();
    return node.color();
}

void set_colour(core::Node& node, core::Color colour) {
    if (auto* graphic = node.get<core::Graphic>())
        graphic->set_color(colour);
    else
        node.set_color(colour);
}

} // namespace

// Fills the lists by appending, so it is meant to run once, before anything indexes them. The
// three destinations are the right-hand limits of the drag: 0 for the second card, 1 for the back,
// 2 for the light.
void HoldemMainScript::bind_squeeze(core::ViewBinder& views) {
    dragCanvas = views.node("dragCanvas");
    dragCanvasCharacter = views.get<core::Image>("dragCanvasCharacter");
    backCard = views.node("backCard");
    for (int k = 0; k < 2; ++k) {
        lightEff.push_back(views.node("lightEff_" + std::to_string(k)));
        myCardEff.push_back(views.node("myCardEff_" + std::to_string(k)));
    }
    for (int k = 0; k < 3; ++k)
        myDestPos.push_back(views.node("myDestPos_" + std::to_string(k)));
}

bool HoldemMainScript::squeeze_open() const {
    return core::shown(dragCanvas);
}

// Stacks the back and the second card on the first, all unturned, so each opening starts from a
// closed pair whatever the last drag left. Without the overlay nothing is touched.
void HoldemMainScript::open_squeeze() {
    if (!dragCanvas)
        return;
    tempCloseTime = 0;
    const core::Vec3 start = position_of(myCardEff[0]);
    for (const auto& card : {backCard, myCardEff[1]})
        if (card) {
            card->set_position(start);
            set_turn(*card, 0);
        }
    if (myCardEff[0])
        set_turn(*myCardEff[0], 0);
    core::set_shown(lightEff[1], false);
    dragCanvas->set_active(true);
}

// Runs the drag one frame at a time while the overlay is open: a press records the limits, holding
// moves the pieces, and a release or the late-turn timer closes it.
void HoldemMainScript::update_squeeze() {
    if (!squeeze_open())
        return;
    const core::Pointer& pointer = loop().input().pointer();
    if (pointer.pressed) {
        play_main(Sfx::cardFlipOpen);
        play_main(Sfx::CardOpen);
        initMousePos = {pointer.position.x, pointer.position.y, 0};
        // The limits are read at the press and squeeze_drag relies on them: the first card's place
        // bounds the cards on the left, and the destinations bound them on the right.
        cardTempPos = position_of(myCardEff[0]);
        myTempPos = position_of(myDestPos[0]);
        backTempPos = position_of(myDestPos[1]);
        lightEffPos = position_of(lightEff[1]);
        lightEffTempPos = position_of(myDestPos[2]);
        core::set_shown(lightEff[1], true);
    } else if (pointer.held) {
        // The start point is moved along after each step, so this is the distance since the last
        // frame and not since the press.
        squeeze_drag(pointer.position.x - initMousePos.x);
        initMousePos = {pointer.position.x, pointer.position.y, 0};
    }
    // Tested apart from the press and hold branches, so a press and release within one frame still
    // closes the overlay.
    if (pointer.released) {
        close_squeeze();
        return;
    }
    // Past the given share of the turn, a further allowance is counted in frame time, and the
    // overlay then closes even while the pointer is held. Opening the overlay restarts that count.
    if (context.BettingTimeOn && time > squeeze_close_share * bettingTime) {
        tempCloseTime += loop().time().delta_time();
        if (tempCloseTime > squeeze_close_extra_seconds)
            close_squeeze();
    }
}

// Moves the pieces by one frame's step, then holds them within their limits. On a screen 1,000
// wide a step of 100 moves the back by 100 and turns it 18 degrees, moves the second card by 50
// and turns it 6, turns the first by -6, shifts the light by 230 and -85, and adds 0.5 to the
// opacity.
void HoldemMainScript::squeeze_drag(double dx) {
    core::Node* back = backCard.get();
    core::Node* first = myCardEff[0].get();
    core::Node* second = myCardEff[1].get();
    core::Node* light = lightEff[1].get();
    // One missing piece cancels the whole step, so the others never move out of line with it.
    if (!back || !first || !second || !light)
        return;
    // A screen of no width turns nothing.
    const double width = m_services.device.screen_size().width;
    const double turn = width > 0 ? dx / width : 0;
    move_by(*back, dx, 0);
    turn_by(*back, turn * 180);
    move_by(*second, dx / 2, 0);
    turn_by(*second, turn * 60);
    turn_by(*first, -turn * 60);
    move_by(*light, 2.3 * dx, -0.85 * dx);
    for (const auto& node : lightEff)
        if (node) {
            auto colour = colour_of(*node);
            colour.a = std::clamp(colour.a + dx * 0.005, 0.0, 1.0);
            set_colour(*node, colour);
        }

    // At either limit the turns are set to fixed angles as well. Steps past the edge would
    // otherwise keep adding to the rotation while the position stood still.
    if (back->position().x < cardTempPos.x) {
        set_x(*back, cardTempPos.x);
        set_turn(*back, 0);
        set_turn(*first, 0);
    } else if (back->position().x > backTempPos.x) {
        set_x(*back, backTempPos.x);
        set_turn(*back, -20);
        set_turn(*first, 5);
    }
    // Only the second card is corrected here. The first card's angle follows the back's limits
    // above, as the first card never changes place.
    if (second->position().x < cardTempPos.x) {
        set_x(*second, cardTempPos.x);
        set_turn(*second, 0);
    } else if (second->position().x > myTempPos.x) {
        set_x(*second, myTempPos.x);
        set_turn(*second, -8);
    }
    // With keep_tint only the opacity is replaced and each light keeps its own colour; without it
    // the whole colour is. The left end uses the former to fade the lights out, the right end the
    // latter to make them white and opaque.
    auto set_lights = [this](core::Color colour, bool keep_tint) {
        for (const auto& node : lightEff)
            if (node) {
                auto now = keep_tint ? colour_of(*node) : colour;
                now.a = colour.a;
                set_colour(*node, now);
            }
    };
    if (light->position().x < lightEffPos.x) {
        light->set_position(lightEffPos);
        set_lights({1, 1, 1, 0}, true);
    } else if (light->position().x > lightEffTempPos.x) {
        light->set_position(lightEffTempPos);
        set_lights({1, 1, 1, 1}, false);
    }
}

// Also uncovers the local seat's cards by hiding their backs and showing the rank text. That part
// does not depend on the overlay being open, so a call with it closed still reveals the hand.
void HoldemMainScript::close_squeeze() {
    core::set_shown(dragCanvas, false);
    if (auto* seat = player()) {
        for (const auto& back : seat->backCard)
            if (back)
                back->node().set_active(false);
        enable_view(seat->rank_Text, true);
    }
}

} // namespace holdem::table
