/*
 * Builds the JSON text of a table scene for any seat count and serves such texts ahead of the
 * asset files on disk. Small helpers each make a node or a component list and are nested to form
 * seats, which fixture_scene_text gathers under one canvas next to a camera. The text takes effect
 * only once a caller stores it in OverlayAssets under the scene's relative path. Node names are
 * the link to the code that binds them, so their spelling and number suffixes must stay as they
 * are.
 */
#include "tests/table_screen/fixture_scene.h"

#include <cmath>
#include <numbers>

namespace holdem::table::testing {
namespace {

// Empty parts are left out, so node("Canvas") gives just a name. Passing {} for the components
// makes a null value, which also counts as empty; callers use that to reach the children argument.
Json node(std::string name, Json components = Json::array(), Json children = Json::array()) {
    Json n{{"name", std::move(name)}};
    if (!components.empty())
        n["components"] = std::move(components);
    if (!children.empty())
        n["children"] = std::move(children);
    return n;
}

// Takes the node by value and returns it, as hidden() does, so the calls can be nested around
// node() in either order.
Json at(Json n, double x, double y) {
    n["position"] = Json::array({x, y});
    return n;
}

// Only hidden nodes get an "active" key; the others rely on a node without one being active.
Json hidden(Json n) {
    n["active"] = false;
    return n;
}

Json image(std::string sprite = "") {
    return Json::array({Json{{"type", "Image"}, {"sprite", std::move(sprite)}}});
}

// A squeeze light starts transparent.
Json light() {
    return Json::array({Json{{"type", "Image"}, {"color", "#FFFFFF00"}}});
}

Json label(std::string text = "") {
    return Json::array({Json{{"type", "Label"}, {"text", std::move(text)}}});
}

Json button() {
    return Json::array({Json{{"type", "Image"}}, Json{{"type", "Button"}}});
}

// All skeletons share this clip set, whether for a seat's action, a win, a card light or the
// showdown, so a clip name added here reaches them all.
Json skeleton() {
    return Json::array({Json{{"type", "SkeletalAnimation"},
                             {"clips", Json::array({Json{{"name", "CHECK"}, {"duration", 0.5}},
                                                    Json{{"name", "CALL"}, {"duration", 0.5}},
                                                    Json{{"name", "FOLD"}, {"duration", 0.5}},
                                                    Json{{"name", "animation"}, {"duration", 0.5}}})}}});
}

// The nodes both kinds of seat carry.
Json seat_nodes() {
    // Each call builds a new array, so a seat can append its own nodes without changing another's.
    // The highlight must stay the first child of its hand card, because tests reach it with
    // children().front().
    return Json::array({
        node("nameBox", image()),
        node("nameLabel", label()),
        node("moneyLabel", label()),
        hidden(node("tableMoenyParent", image(), Json::array({node("tableMoney", label("0"))}))),
        node("rankImage", image()),
        node("rank_Text", label()),
        node("percent", label()),
        hidden(at(node("handCard_0", image(), Json::array({hidden(node("highlight", image()))})), -40, 0)),
        hidden(at(node("handCard_1", image(), Json::array({hidden(node("highlight", image()))})), 40, 0)),
        node("character_2D", image()),
        node("timerImage",
             Json::array({Json{{"type", "Image"}, {"image_type", "Filled"}, {"fill_amount", 0}}})),
        hidden(node("bookingLabel", image())),
        hidden(node("sitOutLabel", image())),
        hidden(node("emoticonBubble", image(), Json::array({node("emoticonImage", image())}))),
        hidden(node("speechBubble", image(), Json::array({node("speechText", label())}))),
        at(node("total_Money"), 0, 60),
        at(node("total_Money_Temp"), 0, 30),
        hidden(node("myTurn", image())),
        hidden(node("myAction", skeleton())),
        hidden(node("myWin", skeleton())),
        hidden(node("plusMoney", label())),
        node("myTrunImg", image()),
    });
}

// The shared nodes hang directly under "player", with no "information" or "emtpyInfo" level as
// opponents have. The back cards sit at the same -40 and 40 as the hand cards they cover.
Json local_seat() {
    Json children = seat_nodes();
    children.push_back(hidden(at(node("backCard_0", image("back")), -40, 0)));
    children.push_back(hidden(at(node("backCard_1", image("back")), 40, 0)));
    children.push_back(hidden(node("myTrunObj", image())));
    return at(node("player", {}, std::move(children)), 0, -seat_radius);
}

// A seat starts out empty: everything about a player is under the hidden "information" node while
// "emtpyInfo" shows. Seating a player swaps the two, and a reset swaps them back.
Json opponent_seat(int view, int seats) {
    Json information = seat_nodes();
    information.push_back(hidden(node("receivedBackCard_0", image("back"))));
    information.push_back(hidden(node("receivedBackCard_1", image("back"))));
    // Spelled differently from the local seat's "myTrunObj"; the two names are not
    // interchangeable.
    information.push_back(hidden(node("myTurnObj", image())));
    // Round the table from the local seat's left; the last view stands at the local seat.
    const double angle = -std::numbers::pi / 2 - 2 * std::numbers::pi * (view + 1) / seats;
    Json seat = node(
        "otherPlayer_" + std::to_string(view), {},
        Json::array({hidden(node("information", {}, std::move(information))), node("emtpyInfo", image())}));
    // With six seats each view is 60 degrees further on: view 0 is at -150 degrees, about (-346,
    // -200), view 2 at the top, (0, 400), and view 5 at (0, -400), where the local seat is.
    return at(std::move(seat), seat_radius * std::cos(angle), seat_radius * std::sin(angle));
}

} // namespace

std::string fixture_scene_text(const std::string& scene_name, int seats) {
    Json canvas = node("Canvas");
    canvas["size"] = Json::array({1920, 1080});
    Json actions = Json::array();
    for (int k = 0; k < 8; ++k)
        actions.push_back("action_" + std::to_string(k));
    canvas["components"] =
        Json::array({Json{{"type", "HoldemTableSettings"},
                          {"cardOpenSpeed", 4},
                          {"objectMoveSpeed", 2},
                          {"bettingTime", 20},
                          {"IsTableChipTrans", false},
                          {"backCardSprite", "Card_Option/Original/CardBack"},
                          {"actionSprite", actions},
                          {"turnSprites", Json::array({"Table/TurnFrame_0", "Table/TurnFrame_1"})}}});
    Json children = Json::array();
    children.push_back(local_seat());
    // There are as many opponent views as seats, not one fewer: six seats give otherPlayer_0 to
    // otherPlayer_5 besides "player".
    for (int view = 0; view < seats; ++view)
        children.push_back(opponent_seat(view, seats));
    // Two more points than seats, so six seats give dealerChipPoints_0 to 7. The spacing of 10
    // gives each its own position, which lets a test tell where the button went.
    for (int k = 0; k < seats + 2; ++k)
        children.push_back(at(node("dealerChipPoints_" + std::to_string(k)), 10.0 * k, 100));
    children.push_back(at(node("startPoint"), 0, 300));
    children.push_back(at(node("chipPilePoint"), 0, 50));
    children.push_back(hidden(node("backCardForPlayerHandCard", image("back"))));
    for (int view = 0; view < seats; ++view)
        children.push_back(
            hidden(node("backCardForOtherPlayersHandCard_" + std::to_string(view), image("back"))));
    children.push_back(hidden(node("backCardForCommunityCard", image("back"))));
    // The button begins at the same place as "startPoint", so a move to any dealer point changes
    // its position.
    children.push_back(at(node("dealerChip", image()), 0, 300));
    // The five board cards are centred on the table: x runs -160, -80, 0, 80, 160. Each has a
    // light with the same number, and both start hidden.
    for (int k = 0; k < 5; ++k) {
        children.push_back(
            hidden(at(node("communityCard_" + std::to_string(k), image()), 80.0 * k - 160, 0)));
        children.push_back(hidden(node("cardLight_" + std::to_string(k), skeleton())));
    }
    children.push_back(node("actionPanel", {},
                            Json::array({node("actionButton_0", button()), node("actionButton_1", button()),
                                         node("actionButton_2", button())})));
    // These two names end in an underscore with no number after it.
    for (const char* toggle : {"checkFoldToggle_", "checkCallToggle_"})
        children.push_back(node(toggle, Json::array({Json{{"type", "Toggle"}}})));
    children.push_back(hidden(node("bettingPanel")));
    children.push_back(hidden(node("bettingPanel_After_Preflop")));
    // The three destinations are at different x values, 150, 300 and 200, and are not in order of
    // their numbers; the cards start at 0 and the lights at -100.
    children.push_back(hidden(
        node("dragCanvas", {},
             Json::array({node("dragCanvasCharacter", image()), at(node("myCardEff_0", image()), 0, 0),
                          at(node("myCardEff_1", image()), 0, 0), at(node("backCard", image("back")), 0, 0),
                          at(node("lightEff_0", light()), -100, 0), at(node("lightEff_1", light()), -100, 0),
                          at(node("myDestPos_0"), 150, 0), at(node("myDestPos_1"), 300, 0),
                          at(node("myDestPos_2"), 200, 0)}))));
    children.push_back(hidden(
        node("messageBox_OK", image(),
             Json::array({node("textInMessageBox_OK", label("")), node("messageBox_OK_Button", button())}))));
    children.push_back(node("dealerImage", image()));
    children.push_back(hidden(node("bigBlindRequestPanel")));
    children.push_back(hidden(node("rebuyPanel")));
    // Starts with no children, so a count of zero after a reset means that every thrown chip is
    // gone.
    children.push_back(node("throwingChipsParent"));
    children.push_back(hidden(node("POTBadge", image(), Json::array({node("POTTableMoneyUI", label("0"))}))));
    children.push_back(node("TableMoneyUI", label()));
    children.push_back(hidden(node("showDown", skeleton())));
    children.push_back(hidden(node("Notice")));
    children.push_back(node("subScript", {},
                            Json::array({node("watchingModeButton", button()), node("sitOutButton", button()),
                                         hidden(node("participationButton", button()))})));
    for (const char* room_label : {"isANTI", "sB", "bB", "minBuyIn", "maxBuyIn"})
        children.push_back(node(room_label, label()));
    children.push_back(node("PlayerMatchSFXList"));
    // The list is moved into the canvas, so any new node has to be appended above this line.
    canvas["children"] = std::move(children);
    Json scene{{"scene", scene_name},
               {"roots",
                Json::array({node("Main Camera", Json::array({Json{{"type", "AudioListener"}}})), canvas})}};
    return scene.dump(1);
}

// The overlay wins even when its text is empty, since being found is what counts. The key must
// equal the requested path exactly, folder and extension included; any other path is read from
// disk.
std::optional<std::string> OverlayAssets::read_text(std::string_view relative_path) const {
    if (const auto found = overlay.find(relative_path); found != overlay.end())
        return found->second;
    return m_files.read_text(relative_path);
}

// Checks the same two sources as read_text, so a scene that exists only in the overlay is reported
// as present.
bool OverlayAssets::exists(std::string_view relative_path) const {
    return overlay.contains(relative_path) || m_files.exists(relative_path);
}

} // namespace holdem::table::testing
