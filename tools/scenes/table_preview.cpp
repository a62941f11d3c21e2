/*
 * Dresses a built table scene with sample players, cards and amounts so that it can be viewed in a
 * chosen state. A hand in progress is always laid down first, then at most one further look
 * rewrites parts of it; the showdown builds on the run-out. Nodes are found by name, so the names
 * here must match those the scene builders give. The steps change what they need and do not reset
 * the rest, so their order matters and the canvas should be freshly built.
 */
#include "tools/scenes/table_preview.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/session/enums.h"
#include "tools/scenes/scene_kit.h"
#include "tools/scenes/seat_nodes.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace holdem::scenes {
namespace {

// The same grey as #969696 in the FOLD text: hexadecimal 96 is 150.
const Color grey = rgb(150, 150, 150);

// A path of names below root, or a bare name anywhere below it.
core::Node& node(core::Node& root, std::string_view path) {
    // A missing node throws with its path and the root's name, so a renamed node stops the preview
    // at once and does not leave a part silently unfilled.
    core::Node* found = path.find('/') == std::string_view::npos ? root.find_by_name(path) : root.find(path);
    if (!found)
        throw std::runtime_error("preview: no node " + std::string(path) + " below " + root.name());
    return *found;
}

// The node found must carry a Label; set_sprite likewise needs an Image.
void set_text(core::Node& root, std::string_view path, std::string value) {
    node(root, path).get<core::Label>()->set_text(std::move(value));
}

void set_sprite(core::Node& root, std::string_view path, std::string value) {
    node(root, path).get<core::Image>()->set_sprite(std::move(value));
}

void show(core::Node& root, std::string_view path, bool shown = true) {
    node(root, path).set_active(shown);
}

// The sprite name of a character by number. The index wraps round at the end of the enum's list,
// so more seats than characters repeat portraits; it must not be negative.
std::string character(int index) {
    const auto entries = core::enum_entries(core::Character_Name{});
    return std::string(entries[static_cast<std::size_t>(index) % entries.size()].second);
}

struct Player {
    const char* name;
    const char* money;
    const char* bet; // "" for none
};

// Indexed by view. Nine entries are needed: a nine-seat table has opponent views 0 to 7, and the
// watching look fills view 8 as well.
constexpr std::array<Player, 9> players{{{"Mina", "48,200", "400"},
                                         {"BigSlick", "12,950", ""},
                                         {"Haru_77", "103,600", "400"},
                                         {"Lucky7", "7,120", ""},
                                         {"Joon", "61,000", "1,200"},
                                         {"Pocket Aces", "25,300", ""},
                                         {"Xiao Lin", "9,880", "400"},
                                         {"RiverRat", "33,410", ""},
                                         {"Dana", "15,000", ""}}};

// Switches a seat from its empty look to a taken one and fills it. It turns parts on but does not
// undo fold() or turn(), so it has to run before them.
void seat_opponent(core::Node& seat, int view, const Player& player) {
    show(seat, "emtpyInfo", false);
    show(seat, "information");
    set_text(seat, "information/nameBox/nameLabel", player.name);
    set_text(seat, "information/nameBox/moneyLabel", player.money);
    set_sprite(seat, "information/character_2D", sprite("Character_2D/" + character(view + 1)));
    show(seat, "information/receivedBackCard_0");
    show(seat, "information/receivedBackCard_1");
    if (*player.bet) {
        show(seat, "tableMoenyParent");
        set_text(seat, "tableMoenyParent/tableMoney", player.bet);
    }
}

// Overwrites the name and hides the back cards that seat_opponent() set, so it must follow that
// call. The bet badge and the turn marks are left as they were.
void fold(core::Node& seat) {
    set_text(seat, "information/nameBox/nameLabel", "<color=#969696>FOLD</color>");
    node(seat, "information/character_2D").get<core::Image>()->set_color({0.25, 0.25, 0.25, 1});
    node(seat, "information/nameBox").get<core::Image>()->set_color(grey);
    node(seat, "information/nameBox/moneyLabel").get<core::Label>()->set_color(grey);
    show(seat, "information/receivedBackCard_0", false);
    show(seat, "information/receivedBackCard_1", false);
}

// `inside` is put straight before the node names, so it needs its trailing slash: "information/"
// for an opponent, an empty prefix for the local seat, whose parts lie on its root. `left` is the
// filled share of the timer ring, from 0 to 1.
void turn(core::Node& seat, std::string_view inside, std::string_view other_mark, double left) {
    const std::string at(inside);
    show(seat, at + "myTurn");
    show(seat, at + std::string(other_mark));
    set_sprite(seat, at + "myTrunImg", sprite("Table/TurnFrame_1"));
    node(seat, at + "timerImage").get<core::Image>()->set_fill_amount(left);
}

void fill_hand(core::Node& canvas, const TableLayout& layout) {
    const int views = static_cast<int>(layout.opponents.size());
    // With eight opponents, view 3 stays as built, showing the empty seat. The last view is on
    // turn and view 1 has folded; with five opponents these are views 4 and 1, and no seat is
    // empty.
    const int empty_view = views >= 8 ? 3 : -1;
    const int folded_view = 1;
    const int turn_view = views - 1;
    for (int view = 0; view < views; ++view) {
        if (view == empty_view)
            continue;
        core::Node& seat = node(canvas, "otherPlayer_" + std::to_string(view));
        seat_opponent(seat, view, players[static_cast<std::size_t>(view)]);
        if (view == folded_view)
            fold(seat);
    }
    core::Node& acting = node(canvas, "otherPlayer_" + std::to_string(turn_view));
    turn(acting, "information/", "myTurnObj", 0.62);
    // The middle view: 2 of five or 4 of eight, neither of them the folded or the empty one.
    core::Node& talking = node(canvas, "otherPlayer_" + std::to_string(views / 2));
    show(talking, "speechBubble");
    set_text(talking, "speechBubble/speechText", "Nice hand!");
    core::Node& smiling = node(canvas, "otherPlayer_0");
    show(smiling, "emoticonBubble");
    set_sprite(smiling, "emoticonBubble/emoticonImage", sprite("emoticon/Laugh"));
    // Replaces the player name set in the loop by the action, so it must come after it. The 400
    // agrees with this player's bet badge.
    set_text(node(canvas, "otherPlayer_2"), "information/nameBox/nameLabel",
             "<color=#42A5F5>CALL</color>  400");
    set_text(node(canvas, "otherPlayer_2"), "information/percent", "37.5%");
    // The odds label is built disabled, so the text alone would stay invisible.
    node(canvas, "otherPlayer_2/information/percent").get<core::Label>()->set_enabled(true);

    // The local seat has no `information` level: the same part names are reached directly from
    // `player`.
    core::Node& hero = node(canvas, "player");
    set_text(hero, "nameBox/nameLabel", "<color=#FF5E00>BB</color>  400");
    set_text(hero, "nameBox/moneyLabel", "19,600");
    set_sprite(hero, "character_2D", sprite("Character_2D/ABBY"));
    set_sprite(hero, "handCard_0", card_sprite("H13"));
    set_sprite(hero, "handCard_1", card_sprite("S12"));
    show(hero, "handCard_0");
    show(hero, "handCard_1");
    show(hero, "tableMoenyParent");
    set_text(hero, "tableMoenyParent/tableMoney", "400");
    // The pair is H13 in the hand with C13 on the flop; changing either card means changing this
    // text.
    set_text(hero, "rank_Text", "One Pair");
    node(hero, "rank_Text").get<core::Label>()->set_enabled(true);

    const char* flop[] = {"C13", "D7", "S2"};
    for (int k = 0; k < 3; ++k) {
        core::Node& card = node(canvas, "communityCard_" + std::to_string(k));
        card.get<core::Image>()->set_sprite(card_sprite(flop[k]));
        card.set_active(true);
    }
    show(canvas, "POTBadge");
    set_text(canvas, "POTBadge/POTTableMoneyUI", "3,600");
    set_text(canvas, "isANTI", "ANTI : False");
    set_text(canvas, "sB", "Small Blind : 200");
    set_text(canvas, "bB", "Big Blind : 400");
    set_text(canvas, "minBuyIn", "MIN BuyIn : 20000");
    set_text(canvas, "maxBuyIn", "MAX BuyIn : 80000");
    // The button on the seat before the blinds.
    core::Node& button = node(canvas, "dealerChip");
    // `views` is one past the last opponent's number: point 5 on a six-seat table, 8 on a
    // nine-seat one.
    button.set_position(node(canvas, "dealerChipPoints_" + std::to_string(views)).position());
    show(canvas, "checkFoldToggle_");
    show(canvas, "checkCallToggle_");
    node(canvas, "checkCallToggle_").get<core::Toggle>()->set_is_on(true, core::Notify::No);
    set_text(canvas, "actionPanel/actionButton_1/actionText_1", "CALL");
    set_sprite(canvas, "actionPanel/actionButton_1/actionImg_1", sprite("Table/Action_Call"));
    set_text(canvas, "actionPanel/actionButton_2/actionText_2", "RAISE");
    set_sprite(canvas, "actionPanel/actionButton_2/actionImg_2", sprite("Table/Action_Raise"));
    show(canvas, "actionPanel/actionButton_1/callMoney");
    set_text(canvas, "actionPanel/actionButton_1/callMoney", "800");
}

void fill_squeeze(core::Node& canvas, const TableLayout& layout) {
    core::Node& overlay = node(canvas, "dragCanvas");
    overlay.set_active(true);
    set_sprite(overlay, "dragCanvasCharacter", sprite("GamePlaying/ABBY"));
    // Part way through a drag: the back 40 % along, the second card half as far, the lights rising.
    const double dragged = layout.squeeze.back_travel * 0.4;
    // The first card stays where it is and serves as the origin for the other two.
    const core::Vec3 card = node(overlay, "myCardEff_0").position();
    node(overlay, "backCard").set_position({card.x + dragged, card.y, 0});
    node(overlay, "backCard").set_rotation({0, 0, -8});
    node(overlay, "myCardEff_1").set_position({card.x + dragged / 2, card.y, 0});
    node(overlay, "myCardEff_1").set_rotation({0, 0, -3});
    node(overlay, "myCardEff_0").set_rotation({0, 0, 3});
    core::Node& sweep = node(overlay, "lightEff_1");
    // Copied before the move, since both new coordinates are measured from the start.
    const core::Vec3 from = sweep.position();
    sweep.set_active(true);
    // The light moves along with the drag, right and down: for a drag of 152 by 349.6 and 129.2.
    sweep.set_position({from.x + 2.3 * dragged, from.y - 0.85 * dragged, 0});
    sweep.get<core::Image>()->set_color({1, 1, 1, 0.6});
    node(overlay, "lightEff_0").get<core::Image>()->set_color({1, 1, 1, 0.6});
}

// The local turn with the bet panel open on the slider: the buttons usable, the toggles hidden.
void fill_betting(core::Node& canvas, const TableLayout& layout) {
    const int views = static_cast<int>(layout.opponents.size());
    core::Node& acting = node(canvas, "otherPlayer_" + std::to_string(views - 1));
    // Takes the turn away from the opponent fill_hand() gave it to. The call empties the timer
    // ring but also shows the marks and sets the lit frame, so the three lines after it must
    // follow to put those back.
    turn(acting, "information/", "myTurnObj", 0);
    show(acting, "information/myTurn", false);
    show(acting, "information/myTurnObj", false);
    set_sprite(acting, "information/myTrunImg", sprite("Table/TurnFrame_0"));
    core::Node& hero = node(canvas, "player");
    // The local seat's arrow is named `myTrunObj`, and its parts need no prefix.
    turn(hero, "", "myTrunObj", 0.8);
    show(canvas, "checkFoldToggle_", false);
    show(canvas, "checkCallToggle_", false);
    for (int k = 0; k < 3; ++k)
        node(canvas, "actionPanel/actionButton_" + std::to_string(k))
            .get<core::Button>()
            ->set_interactable(true);
    // Replaces the RAISE caption from fill_hand() while the bet panel is open.
    set_text(canvas, "actionPanel/actionButton_2/actionText_2", "OK");
    core::Node& panel = node(canvas, "bettingPanel_After_Preflop");
    panel.set_active(true);
    set_text(panel, "betMoneyText_Slider", "2,400");
    for (int k = 0; k < 3; ++k)
        show(panel, "bettingObjects_" + std::to_string(k));
}

void fill_watching(core::Node& canvas, const TableLayout& layout) {
    const int views = static_cast<int>(layout.opponents.size());
    // The extra view stands at the local seat's place, so the local seat has to go before that
    // view is shown.
    show(canvas, "player", false);
    core::Node& local_place = node(canvas, "otherPlayer_" + std::to_string(views));
    local_place.set_active(true);
    // fill_hand() stops before this view, so it is filled here. It takes the next unused player:
    // entry 5 on a six-seat table, entry 8 on a nine-seat one.
    seat_opponent(local_place, views, players[static_cast<std::size_t>(views)]);
    // The layouts give the action panel and the participation button the same place, so one is
    // hidden before the other is shown.
    show(canvas, "actionPanel", false);
    show(canvas, "checkFoldToggle_", false);
    show(canvas, "checkCallToggle_", false);
    show(canvas, "subScript/participationButton");
}

// Every player left is all in on the turn: the hands face up, each live seat with its odds.
struct LiveHand {
    int view; // -1 the local seat
    const char* cards[2];
    const char* odds;
    bool best;
};

// The odds add up to 100, and no card repeats one on the board. Opponent views 0 and 2 are taken
// in both table sizes. View 0 is the one marked best, and fill_showdown() names that view directly
// as the winner, so the two must be changed together.
constexpr std::array<LiveHand, 3> live_hands{{{-1, {"H13", "S12"}, "22.7 %", false},
                                              {0, {"D14", "C14"}, "68.2 %", true},
                                              {2, {"S9", "S8"}, "9.1 %", false}}};

// The node that directly holds a seat's cards, odds and win label, so callers can use the same
// names for the local seat and an opponent.
core::Node& live_seat(core::Node& canvas, int view) {
    return view < 0 ? node(canvas, "player")
                    : node(node(canvas, "otherPlayer_" + std::to_string(view)), "information");
}

void fill_run_out(core::Node& canvas, const TableLayout& layout) {
    // Everybody else has folded; nobody is on turn, nobody talks.
    const int views = static_cast<int>(layout.opponents.size());
    for (int view = 0; view < views; ++view) {
        core::Node& seat = node(canvas, "otherPlayer_" + std::to_string(view));
        show(seat, "emoticonBubble", false);
        show(seat, "speechBubble", false);
        show(seat, "tableMoenyParent", false);
        const bool live = std::any_of(live_hands.begin(), live_hands.end(),
                                      [view](const LiveHand& hand) { return hand.view == view; });
        // The empty seat of a nine-seat table has `information` inactive and is passed over. View
        // 1 is already folded, and folding it again sets the same values.
        if (!live && node(seat, "information").active_self())
            fold(seat);
    }
    core::Node& acting = node(canvas, "otherPlayer_" + std::to_string(views - 1));
    // fold() does not touch the turn marks, so the last view's turn is withdrawn here, in the same
    // order as in fill_betting().
    turn(acting, "information/", "myTurnObj", 0);
    show(acting, "information/myTurn", false);
    show(acting, "information/myTurnObj", false);
    set_sprite(acting, "information/myTrunImg", sprite("Table/TurnFrame_0"));
    const char* board[] = {"C13", "D7", "S2", "H9"};
    for (int k = 0; k < 4; ++k) {
        core::Node& card = node(canvas, "communityCard_" + std::to_string(k));
        card.get<core::Image>()->set_sprite(card_sprite(board[k]));
        card.set_active(true);
    }
    for (const LiveHand& hand : live_hands) {
        core::Node& seat = live_seat(canvas, hand.view);
        for (int k = 0; k < 2; ++k) {
            const std::string name = "handCard_" + std::to_string(k);
            set_sprite(seat, name, card_sprite(hand.cards[k]));
            show(seat, name);
            // Opponents swap their small back cards for the faces. The local seat has no such
            // nodes, and looking for them there would throw.
            if (hand.view >= 0)
                show(seat, "receivedBackCard_" + std::to_string(k), false);
        }
        auto* odds = node(seat, "percent").get<core::Label>();
        // On view 2 this replaces the 37.5% left by fill_hand().
        odds->set_text(hand.odds);
        odds->set_color(hand.best ? rgb(0, 255, 0) : rgb(255, 168, 0));
        odds->set_enabled(true);
    }
    // The loop over the views covers opponents, so the local seat's bet is cleared separately.
    show(node(canvas, "player"), "tableMoenyParent", false);
    set_text(canvas, "POTBadge/POTTableMoneyUI", "41,600");
}

// The river shown down: the aces win; their cards and the board's lit, the rest dimmed, the
// banner naming the hand, the plus label and hand name over the winner.
void fill_showdown(core::Node& canvas, const TableLayout& layout) {
    // Needed first: it turns the hands face up, lays four board cards and folds the others. What
    // follows adds the river and the result.
    fill_run_out(canvas, layout);
    core::Node& river = node(canvas, "communityCard_4");
    // The third ace beside D14 and C14, which is why the banners below say three of a kind.
    river.get<core::Image>()->set_sprite(card_sprite("S14"));
    river.set_active(true);
    const Color dimmed = rgb(100, 100, 100);
    for (const LiveHand& hand : live_hands) {
        core::Node& seat = live_seat(canvas, hand.view);
        // Undoes what the run-out enabled, as the odds have no meaning once the board is complete.
        node(seat, "percent").get<core::Label>()->set_enabled(false);
        for (int k = 0; k < 2; ++k) {
            core::Node& card = node(seat, "handCard_" + std::to_string(k));
            // White leaves the card picture in its own colours, while the grey tint darkens it.
            // The highlight is a child with its own image, so it is switched separately.
            card.get<core::Image>()->set_color(hand.best ? Color{1, 1, 1, 1} : dimmed);
            show(card, "highlight", hand.best);
        }
    }
    // One flag for each board card. Just the river belongs to the winning three; the other two
    // aces are in the winner's hand.
    const bool winning[] = {false, false, false, false, true};
    for (int k = 0; k < 5; ++k) {
        core::Node& card = node(canvas, "communityCard_" + std::to_string(k));
        card.get<core::Image>()->set_color(winning[k] ? Color{1, 1, 1, 1} : dimmed);
        if (!winning[k])
            continue;
        const core::Vec3 at = card.position();
        // Raised by 50 from wherever the card is now, so a second run on the same canvas would
        // lift it again.
        card.set_position({at.x, at.y + 50, at.z});
        show(canvas, "cardLight_" + std::to_string(k));
    }
    core::Node& winner = live_seat(canvas, 0);
    // The banner and the win amount are built at scale zero and stay invisible until they are
    // scaled up, whatever their sprite or text.
    node(winner, "rankImage").set_scale({1, 1, 1});
    set_sprite(winner, "rankImage", sprite("GameResult/Three of a Kind"));
    set_text(winner, "plusMoney", "+ 41,600");
    node(winner, "plusMoney").set_scale({1, 1, 1});
    show(canvas, "resultBanner");
    set_sprite(canvas, "resultBanner/resultImage", sprite("GameResult/Three of a Kind"));
    set_text(canvas, "POTBadge/POTTableMoneyUI", "41,600");
}

} // namespace

void fill_for_preview(core::Node& canvas, const TableLayout& layout, Look look) {
    // Comes first because the looks edit its result: they move the turn, replace captions or turn
    // cards over. A look that matches none of the tests below leaves this plain hand.
    fill_hand(canvas, layout);
    if (look == Look::Squeeze)
        fill_squeeze(canvas, layout);
    if (look == Look::Watching)
        fill_watching(canvas, layout);
    if (look == Look::Betting)
        fill_betting(canvas, layout);
    if (look == Look::RunOut)
        fill_run_out(canvas, layout);
    if (look == Look::Showdown)
        fill_showdown(canvas, layout);
}

} // namespace holdem::scenes
