/*
 * Drives what the local and the opponents' seats have in common: awake binds the named views,
 * short setters edit them, and coroutine sequences animate bubbles, pop-ups and chip flights on
 * the frame loop taken at construction. The animations advance by the frame's delta time and yield
 * after each step, then test their node again, because it can disappear while they wait. A chip
 * throw runs from throw_sequence through ChipAni to fly, and it clears a flag in the SeatContext,
 * which the seats share with the table controller.
 */
#include "client/table/seats/seat_view.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/seats/node_space.h"
#include "common/log.h"

#include <algorithm>
#include <cmath>

namespace holdem::table {
namespace {

using core::MainPlaying_SFX_List;

// The bubbles grow and shrink in a tenth of a second and hold 1.5 seconds.
constexpr double bubble_rate = 10;
constexpr double bubble_hold = 1.5;
// Thrown chips land this far around the pile, on each axis.
constexpr double chip_spread = 10;
// A flight counts as landed within this distance. Each step covers only a part of the gap that is
// left, so waiting for an exact hit could keep the sequence running long after the chip seems to
// rest.
constexpr double chip_arrived = 1;
// Seconds from the launch of a chip until IsTableChipTrans is cleared; the delay is fixed and does
// not follow the flight.
constexpr double chip_throw_wait = 0.25;

// Scene name and root name joined by a slash, or the root name alone while the node belongs to no
// scene.
std::string binder_name(core::Node& root) {
    const core::Scene* scene = root.root().scene();
    return (scene ? scene->name() + "/" : std::string()) + root.name();
}

double spread(core::UniformRandom& random) {
    // Dividing by 2^32 gives a unit from 0 up to but not including 1, so a draw of 0 lands at -10
    // and a draw of 2147483648 at 0.
    const double unit = random.next_uint32() / 4294967296.0;
    return -chip_spread + unit * 2 * chip_spread;
}

double distance(core::Vec3 a, core::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

} // namespace

void enable_view(core::Component* component, bool enabled) {
    if (component)
        component->set_enabled(enabled);
}

void set_scale(const core::NodeRef& node, core::Vec3 scale) {
    if (node)
        node->set_scale(scale);
}

SeatView::SeatView(SeatServices services) : m_services(std::move(services)) {
    run_sequences_on(m_services.loop);
}

std::string SeatView::labelled(std::string_view label, const std::string& amount) {
    return std::string(label) + "  " + amount;
}

void SeatView::awake() {
    // The search stays below this seat's root, so several seats in one scene can use the same view
    // names.
    core::ViewBinder views(node(), binder_name(node()), core::ViewScope::BelowHost);
    ThisRectTransform = node().ref();
    nameBox = views.get<core::Image>("nameBox");
    nameLabel = views.get<core::Label>("nameLabel");
    moneyLabel = views.get<core::Label>("moneyLabel");
    tableMoney = views.get<core::Label>("tableMoney");
    tableMoenyParent = views.node("tableMoenyParent");
    rankImage = views.get<core::Image>("rankImage");
    rank_Text = views.get<core::Label>("rank_Text");
    percent = views.get<core::Label>("percent");
    for (std::size_t k = 0; k < handCard.size(); ++k)
        handCard[k] = views.get<core::Image>("handCard_" + std::to_string(k));
    character_2D = views.get<core::Image>("character_2D");
    timerImage = views.get<core::Image>("timerImage");
    bookingLabel = views.node("bookingLabel");
    sitOutLabel = views.node("sitOutLabel");
    emoticonBubble = views.node("emoticonBubble");
    emoticonImage = views.get<core::Image>("emoticonImage");
    speechBubble = views.node("speechBubble");
    speechText = views.get<core::Label>("speechText");
    total_Money = views.node("total_Money");
    total_Money_Temp = views.node("total_Money_Temp");
    myTurn = views.node("myTurn");
    myAction = views.get<core::SkeletalAnimation>("myAction");
    myWin = views.get<core::SkeletalAnimation>("myWin");
    plusMoney = views.node("plusMoney");
    myTrunImg = views.get<core::Image>("myTrunImg");
    // The derived seat binds through the same binder before the missing names are taken, so its
    // absent views are listed too.
    bind_own(views);
    m_missing = views.missing();
}

double SeatView::delta_time() const {
    return m_services.loop.time().delta_time();
}

void SeatView::SetCharacterImageByFold(bool isFold) {
    set_colour(character_2D, isFold ? folded_character_colour : core::Color{});
}

void SeatView::show_odds(std::string_view text, core::Color colour) {
    core::Label* label = percent.get();
    if (!label)
        return;
    label->set_enabled(true);
    label->set_color(colour);
    label->set_text(std::string(text));
}

void SeatView::play(MainPlaying_SFX_List sound) {
    if (auto* sounds = m_services.sounds.get())
        sounds->PlayMainSFX(sound);
}

void SeatView::play_chip_sound(std::int64_t Reduce, std::int64_t stack) {
    if (stack <= 0)
        stack = Reduce;
    // The share is a whole percentage, rounded down: 1 of 3 gives 33 and Chip1, 2 of 3 gives 66
    // and Chip2, a whole stack gives 100 and Chip3. If the amount is 0 or less as well, there is
    // nothing to divide by and the share counts as 100.
    const std::int64_t share = stack > 0 ? Reduce * 100 / stack : 100;
    play(share < 34   ? MainPlaying_SFX_List::Chip1
         : share < 67 ? MainPlaying_SFX_List::Chip2
                      : MainPlaying_SFX_List::Chip3);
}

void SeatView::show_turn_sprite(std::size_t entry) {
    // at() throws for an entry other than 0 or 1, but only once the marker image is bound; without
    // it the call does nothing.
    if (core::Image* image = myTrunImg.get())
        image->set_sprite(m_services.table.turnSprites.at(entry));
}

void SeatView::hide_hand_cards() {
    for (const auto& card : handCard) {
        core::Image* image = card.get();
        if (!image)
            continue;
        image->node().set_active(false);
        // The default colour is white, so a tint left on the card does not carry over to the next
        // time it is shown.
        image->set_color({});
        if (core::Node* highlight = image->node().child(0))
            highlight->set_active(false);
    }
}

void SeatView::set_hand_cards_scale(double x) {
    for (const auto& card : handCard)
        if (core::Image* image = card.get())
            image->node().set_scale({x, 1, 1});
}

core::SequenceHandle SeatView::Scale_Bounce(core::NodeRef Target, core::Bounce Half, double TransTime,
                                            double StayTime) {
    return sequences().start(bounce(std::move(Target), Half, TransTime, StayTime));
}

// Target is taken by value so that the coroutine holds its own reference for as long as it is
// suspended.
core::Sequence SeatView::bounce(core::NodeRef Target, core::Bounce Half, double TransTime, double StayTime) {
    if (!Target)
        co_return;
    Target->set_scale({0, 0, 1});
    // A transition of no time jumps to the end rather than divide by zero.
    auto rate = [this, TransTime] { return TransTime > 0 ? delta_time() / TransTime : 1.0; };
    // The x scale decides when growth ends; y starts equal and grows by the same steps. With a
    // TransTime of 0.2 and frames of 0.05 seconds each step adds 0.25, so the target is full size
    // after four steps.
    while (Target && Target->scale().x < 1) {
        const double grown = std::min(1.0, Target->scale().x + rate());
        const double tall = std::min(1.0, Target->scale().y + rate());
        Target->set_scale({grown, tall, 1});
        co_await core::next_frame();
    }
    // Half waits here as well: its sequence ends StayTime seconds after the growth and leaves the
    // target at full size.
    co_await core::wait_seconds(StayTime);
    if (Half == core::Bounce::Half)
        co_return;
    while (Target && Target->scale().x > 0) {
        // The floor of 0 keeps the last step from giving a negative scale, which would mirror the
        // target. The node stays active at scale 0.
        const double narrow = std::max(0.0, Target->scale().x - rate());
        const double flat = std::max(0.0, Target->scale().y - rate());
        Target->set_scale({narrow, flat, 1});
        co_await core::next_frame();
    }
}

core::SequenceHandle SeatView::EmoticonAnimation(std::string value) {
    // The node's active state doubles as the busy mark: it is set below and cleared at the end of
    // bubble. A refused or unbound bubble returns an empty handle, and no sequence starts.
    if (!emoticonBubble || core::shown(emoticonBubble))
        return {};
    emoticonBubble->set_active(true);
    if (core::Image* image = emoticonImage.get())
        image->set_sprite(present::AssetBundleLoader::instance()
                              .GetAssetBundleSprite("emoticon/" + value, false)
                              .value_or(""));
    return sequences().start(bubble(emoticonBubble));
}

core::SequenceHandle SeatView::SpeechAnimation(std::string value) {
    if (!speechBubble || core::shown(speechBubble))
        return {};
    speechBubble->set_active(true);
    core::set_text(speechText, std::move(value));
    return sequences().start(bubble(speechBubble));
}

core::Sequence SeatView::bubble(core::NodeRef bubble) {
    bubble->set_scale({0, 0, 0});
    // Unlike in bounce, the steps are not capped. A frame of 0.03 seconds adds 0.3, so the scale
    // runs 0.3, 0.6, 0.9, 1.2 and overshoots before the loop ends.
    while (bubble && bubble->scale().x < 1) {
        const double step = delta_time() * bubble_rate;
        const core::Vec3 scale = bubble->scale();
        bubble->set_scale({scale.x + step, scale.y + step, 0});
        co_await core::next_frame();
    }
    if (!bubble)
        co_return;
    // Takes back the overshoot and sets z to 1, which the growth held at 0.
    bubble->set_scale({1, 1, 1});
    co_await core::wait_seconds(bubble_hold);
    while (bubble && bubble->scale().x > 0) {
        const double step = delta_time() * bubble_rate;
        const core::Vec3 scale = bubble->scale();
        bubble->set_scale({scale.x - step, scale.y - step, scale.z});
        co_await core::next_frame();
    }
    if (!bubble)
        co_return;
    // The shrinking can pass below 0, so the scale is put to exactly 0. Hiding the node afterwards
    // is what lets the next bubble of this kind start.
    bubble->set_scale({0, 0, 0});
    bubble->set_active(false);
}

core::SequenceHandle SeatView::throw_chips(std::int64_t Reduce, ChipMoveSound sound) {
    return sequences().start(throw_sequence(Reduce, sound));
}

core::Sequence SeatView::throw_sequence(std::int64_t Reduce, ChipMoveSound sound) {
    if (sound == ChipMoveSound::Play)
        play(MainPlaying_SFX_List::ChipMove);
    // The flight is a sequence of its own and its handle is dropped, so the wait below neither
    // follows the chip nor depends on one having been created.
    ChipAni(Reduce);
    co_await core::wait_seconds(chip_throw_wait);
    m_services.table.IsTableChipTrans = false;
    // The sequence finishes a frame after the flag is cleared, so whoever waits for it resumes
    // with the flag already down.
    co_await core::next_frame();
}

core::SequenceHandle SeatView::ChipAni(std::int64_t Reduce) {
    core::Node* start = total_Money_Temp.get();
    core::Node* flights = m_services.table.throwingChipsParent.get();
    core::Node* pile = m_services.table.chipPilePoint.get();
    // All three nodes are checked before a template is fetched, so an incomplete scene creates no
    // chip.
    if (!start || !flights || !pile)
        return {};
    const std::string name =
        "chip_" + core::CustomFunction(m_services.data).ChipAnimationArtworkName(static_cast<double>(Reduce));
    auto chip = present::AssetBundleLoader::instance().GetAssetBundleTemplate(name);
    if (!chip) {
        log_error("ChipAni: no template " + name);
        return {};
    }
    chip->set_name(name);
    // The chip is first placed at the origin of the seat's start node, then moved under the flight
    // parent without changing where it appears. From there on its position is in the flight
    // parent's space.
    chip->set_position({});
    chip->set_scale({1, 1, 1});
    core::Node& flying = start->add_child(std::move(chip));
    set_parent_keeping_place(flying, *flights);
    // The pile is converted into that same space, since fly compares and blends the two positions
    // directly. The random offset touches x and y only.
    core::Vec3 destination = point_in(*flights, *pile);
    destination.x += spread(m_services.random);
    destination.y += spread(m_services.random);
    return sequences().start(fly(flying.ref(), destination, m_services.table.objectMoveSpeed * 2));
}

core::Sequence SeatView::fly(core::NodeRef chip, core::Vec3 destination, double speed) {
    // A chip already marked for destruction ends the flight even while its reference still
    // resolves.
    while (chip && !chip->destroy_pending() && distance(chip->position(), destination) > chip_arrived) {
        // Each frame covers a fraction of the remaining way, so the chip slows down as it nears
        // the pile. At speed 10 a frame of 0.016 seconds covers 16 percent: 100 units become 84,
        // then about 70.6. The clamp keeps a long frame from carrying the chip past its
        // destination.
        chip->set_position(
            core::lerp(chip->position(), destination, std::clamp(delta_time() * speed, 0.0, 1.0)));
        co_await core::next_frame();
    }
}

} // namespace holdem::table
