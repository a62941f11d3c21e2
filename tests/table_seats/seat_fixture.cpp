/*
 * Builds the table that the seat tests run on and offers helpers to let time pass on it. The
 * constructor connects the asset and sound singletons, lays out the canvas, fills the context and
 * game data, and only then attaches the seat views, which find their nodes by name. Time moves
 * only through ticks of the loop, so run_to_end and run_for give repeatable frame counts.
 */
#include "tests/table_seats/seat_fixture.h"

#include <algorithm>

namespace holdem::table::testing {
namespace {

using core::Node;

core::Image& image(Node& parent, const std::string& name) {
    return parent.add_child(name).add<core::Image>();
}

core::Label& label(Node& parent, const std::string& name) {
    return parent.add_child(name).add<core::Label>();
}

// The action animation is drawn while its component is enabled, the win animation while its node is
// shown.
enum class Hidden { ByComponent, ByNode };

// Takes the clips by value so that a caller can move its list in. Which switch starts off matters,
// because a test that checks visibility has to read that same switch.
void skeleton(Node& parent, const std::string& name, std::vector<core::AnimationClip> clips, Hidden hidden) {
    Node& node = parent.add_child(name);
    auto& animation = node.add<core::SkeletalAnimation>();
    animation.set_clips(std::move(clips));
    if (hidden == Hidden::ByComponent)
        animation.set_enabled(false);
    else
        node.set_active(false);
}

} // namespace

// The node names must match those the seat views look up, letter for letter; a name changed only
// here turns up in SeatViews::missing().
void build_seat(Node& root, SeatKind kind) {
    // An opponent's nodes go under "information", so they can be hidden together while
    // "emtpyInfo", a sibling added at the end, is shown. The local seat has no such layer.
    Node& panel = kind == SeatKind::Opponent ? root.add_child("information") : root;
    image(panel, "nameBox");
    label(panel, "nameLabel");
    label(panel, "moneyLabel");
    Node& badge = panel.add_child("tableMoenyParent");
    badge.set_active(false);
    label(badge, "tableMoney");
    image(panel, "rankImage");
    label(panel, "rank_Text");
    label(panel, "percent").set_enabled(false);
    for (const char* name : {"handCard_0", "handCard_1"}) {
        Node& card = panel.add_child(name);
        card.add<core::Image>();
        card.add_child("highlight");
    }
    const char* backs[2] = {"backCard_0", "backCard_1"};
    const char* received[2] = {"receivedBackCard_0", "receivedBackCard_1"};
    for (int k = 0; k < 2; ++k) {
        // The local seat gets two back card images, while an opponent gets two plain nodes without
        // an image.
        if (kind == SeatKind::Local)
            image(panel, backs[k]);
        else
            panel.add_child(received[k]);
    }
    image(panel, "character_2D");
    image(panel, "timerImage");
    panel.add_child("bookingLabel");
    panel.add_child("sitOutLabel");
    Node& emoticon = panel.add_child("emoticonBubble");
    emoticon.set_active(false);
    image(emoticon, "emoticonImage");
    Node& speech = panel.add_child("speechBubble");
    speech.set_active(false);
    label(speech, "speechText");
    panel.add_child("total_Money").set_position({0, -40, 0});
    panel.add_child("total_Money_Temp").set_position({0, 60, 0});
    panel.add_child("myTurn");
    // Clips are picked by action name, so an action needs its clip here for its animation to play
    // and end after 0.5 s.
    std::vector<core::AnimationClip> actions;
    for (const char* action : {"CHECK", "CALL", "BET", "RAISE", "ALLIN", "FOLD"})
        actions.push_back({action, action_clip_seconds});
    skeleton(panel, "myAction", std::move(actions), Hidden::ByComponent);
    skeleton(panel, "myWin", {{"animation", 1.0}}, Hidden::ByNode);
    label(panel, "plusMoney");
    image(panel, "myTrunImg");
    panel.add_child(kind == SeatKind::Local ? "myTrunObj" : "myTurnObj");
    if (kind == SeatKind::Opponent)
        root.add_child("emtpyInfo");
}

SeatTable::SeatTable() {
    present::AssetBundleLoader::instance().set_source(&assets);
    present::SoundManager::instance().attach(&audio);
    // Gives the loop a frame time of 1/60 before any effect starts; effects that take their first
    // step inside the call depend on it.
    loop.tick(frame_60);

    canvas.set_size({1920, 1080});
    pile = &canvas.add_child("chipPilePoint");
    pile->set_position({0, 100, 0});
    flights = &canvas.add_child("throwingChipsParent");
    flights->set_position({-200, 0, 0});
    squeeze = &canvas.add_child("dragCanvas");
    squeeze->set_active(false);
    Node& player_root = canvas.add_child("player");
    player_root.set_position({0, -400, 0});
    build_seat(player_root, SeatKind::Local);
    for (int k = 0; k < 2; ++k) {
        Node& root = canvas.add_child("otherPlayer_" + std::to_string(k));
        // Opponent 0 stands at x = -600 and opponent 1 at x = 600.
        root.set_position({-600 + 1200.0 * k, 200, 0});
        build_seat(root, SeatKind::Opponent);
    }
    auto& list = canvas.add_child("PlayerMatchSFXList").add<PlayerMatchSFXList>();

    context.objectMoveSpeed = 5;
    context.backCardSprite = "spritebundle/back.png";
    context.turnSprites = {"spritebundle/turn_idle.png", "spritebundle/turn_on.png"};
    context.chipPilePoint = pile->ref();
    context.throwingChipsParent = flights->ref();
    context.dragCanvas = squeeze->ref();

    data.User_Name = "me";
    data.User_InGameChips = 5000;
    data.Room_Blind = 100;
    data.Room_BuyIn = 10000;
    data.Room_MaxMember = 6;

    // Comes last because binding needs the finished tree; nodes added after this would be reported
    // as missing.
    seats = SeatViews::attach(canvas, SeatServices{loop, data, context, core::ref_of(list), random, {}});
}

// Both singletons outlive the fixture, so they let go of audio and assets before those members are
// destroyed.
SeatTable::~SeatTable() {
    present::SoundManager::instance().attach(nullptr);
    present::AssetBundleLoader::instance().set_source(nullptr);
}

int SeatTable::run_to_end(const core::SequenceHandle& sequence, double seconds, int max_frames) {
    // The handle is checked before each tick, so a sequence that has already ended gives 0. One
    // that ends exactly in the last permitted tick gives max_frames, not -1.
    for (int frames = 0; frames < max_frames; ++frames) {
        if (!sequence.running())
            return frames;
        loop.tick(seconds);
    }
    return sequence.running() ? -1 : max_frames;
}

void SeatTable::run_for(double total, double seconds) {
    // The small slack absorbs rounding in the sum: 0.2 s at 60 fps should be 12 ticks, but a sum
    // just under 0.2 would add a thirteenth.
    for (double passed = 0; passed < total - 1e-9; passed += seconds)
        loop.tick(seconds);
}

std::vector<std::string> SeatTable::sounds_played() {
    std::vector<std::string> names;
    // Goes through the effect players by index and lists a player once, however many times it
    // played.
    for (std::size_t k = 0; k < audio.effect_count(); ++k)
        if (audio.fake_effect(k).plays > 0)
            names.push_back(audio.fake_effect(k).clip().name);
    return names;
}

} // namespace holdem::table::testing
