#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"
#include "client/core/session/enums.h"
#include "client/core/util/custom_function.h"
#include "client/table/seats/seat_context.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {
class Image;
class Label;
class SkeletalAnimation;
class ViewBinder;
} // namespace holdem::core

namespace holdem::table {

constexpr core::Color rgb255(double r, double g, double b) {
    return {r / 255, g / 255, b / 255, 1};
}

// The stack's gold, and the grey of a folded seat's name plate and stack.
inline constexpr core::Color money_colour = rgb255(229, 190, 74);
inline constexpr core::Color folded_colour = rgb255(150, 150, 150);
// A folded player's portrait.
inline constexpr core::Color folded_character_colour{0.25, 0.25, 0.25, 1};

// What the local seat and the opponents' seats share: the views both carry, bound by their names
// below the seat's root node, and the operations that look the same on both. A seat view is a
// component on that root; its sequences end with it.
class SeatView : public core::Component {
public:
    core::Ref<core::Image> nameBox;
    // The nickname, or the last blind or action with its amount.
    core::Ref<core::Label> nameLabel;
    core::Ref<core::Label> moneyLabel;
    // The amount in front of the seat on this street, on its badge.
    core::Ref<core::Label> tableMoney;
    core::NodeRef tableMoenyParent;
    core::Ref<core::Image> rankImage;
    core::Ref<core::Label> rank_Text;
    // The win-odds label.
    core::Ref<core::Label> percent;
    // The hole cards; the first child of each is the winning-card highlight.
    std::array<core::Ref<core::Image>, 2> handCard;
    core::Ref<core::Image> character_2D;
    // The turn-timer ring (a radial fill).
    core::Ref<core::Image> timerImage;
    core::NodeRef bookingLabel;
    core::NodeRef sitOutLabel;
    core::NodeRef emoticonBubble;
    core::Ref<core::Image> emoticonImage;
    core::NodeRef speechBubble;
    core::Ref<core::Label> speechText;
    // Where won chips fly to, and where thrown chips start.
    core::NodeRef total_Money;
    core::NodeRef total_Money_Temp;
    core::NodeRef myTurn;
    // Plays the animation named after the action just taken; drawn while enabled.
    core::Ref<core::SkeletalAnimation> myAction;
    // The winner animation ("animation").
    core::Ref<core::SkeletalAnimation> myWin;
    // The amount won over the seat ("+ {0:N0}"); its label is on it or below it.
    core::NodeRef plusMoney;
    core::Ref<core::Image> myTrunImg;
    // The seat's own root.
    core::NodeRef ThisRectTransform;

    // Binds the views below the seat's root.
    void awake() final;
    // The names not found below the root, as the binder reported them.
    const std::vector<std::string>& missing() const { return m_missing; }

    // The portrait greyed for a folded player, white otherwise.
    void SetCharacterImageByFold(bool isFold);
    // Pops the target in from nothing over TransTime seconds; unless Half, holds it StayTime
    // seconds and shrinks it away at the same rate.
    core::SequenceHandle Scale_Bounce(core::NodeRef Target, core::Bounce Half, double TransTime,
                                      double StayTime);
    // The bubbles over the seat: one at a time of each kind; a second one while the first shows
    // is dropped.
    core::SequenceHandle EmoticonAnimation(std::string value);
    core::SequenceHandle SpeechAnimation(std::string value);
    // A chip stack for the amount flies from the seat to the pile; it stays where it lands (the
    // table controller clears the flying chips).
    core::SequenceHandle ChipAni(std::int64_t Reduce);

    // The win-odds label, enabled with the text and colour.
    void show_odds(std::string_view text, core::Color colour);

protected:
    explicit SeatView(SeatServices services);

    // The views only one kind of seat has.
    virtual void bind_own(core::ViewBinder& views) = 0;

    // The street's bet badge stays this long before it is cleared for the pot.
    static constexpr double bet_badge_wait = 1;
    // The name plate's text: a blind or action with its amount.
    static std::string labelled(std::string_view label, const std::string& amount);

    enum class ChipMoveSound { Play, Silent };
    // The chip throw of both seats: the chip flight, then IsTableChipTrans is cleared.
    core::SequenceHandle throw_chips(std::int64_t Reduce, ChipMoveSound sound);
    // Chip1, Chip2 or Chip3 by the amount's share of the stack (a stack of 0 or less counts as
    // the amount).
    void play_chip_sound(std::int64_t Reduce, std::int64_t stack);
    void play(core::MainPlaying_SFX_List sound);
    // The turn marker's sprite: entry 0 idle, entry 1 the seat's turn.
    void show_turn_sprite(std::size_t entry);
    // Both hand cards hidden and white, their highlights hidden.
    void hide_hand_cards();
    void set_hand_cards_scale(double x);

    double delta_time() const;
    core::GameData& data() const { return m_services.data; }
    SeatContext& table() const { return m_services.table; }
    const SeatServices& services() const { return m_services; }

private:
    core::Sequence bounce(core::NodeRef Target, core::Bounce Half, double TransTime, double StayTime);
    core::Sequence bubble(core::NodeRef bubble);
    core::Sequence throw_sequence(std::int64_t Reduce, ChipMoveSound sound);
    core::Sequence fly(core::NodeRef chip, core::Vec3 destination, double speed);

    SeatServices m_services;
    std::vector<std::string> m_missing;
};

// Edits of views that may be missing (the binder has reported them).
void enable_view(core::Component* component, bool enabled);
template <class T>
void enable_view(const core::Ref<T>& component, bool enabled) {
    enable_view(component.get(), enabled);
}
template <class T>
void set_colour(const core::Ref<T>& graphic, core::Color colour) {
    if (graphic)
        graphic->set_color(colour);
}
void set_scale(const core::NodeRef& node, core::Vec3 scale);

} // namespace holdem::table
