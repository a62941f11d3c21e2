#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <string>
#include <vector>

namespace holdem::core {
class Image;
class Label;
class Slider;
} // namespace holdem::core

namespace holdem::table {

class HoldemMainScript;

// The message when the account cannot cover the buy-in.
inline constexpr const char* not_enough_money_message = "보유중인 돈이 부족하여 참여할 수 없습니다.";

// `RebuyPanel`: the buy-in after a bust-out or for a watcher taking a seat, on `rebuyPanel`. A
// whole-number slider from the room's buy-in to four times it (or the account's money when less),
// counting down `bookingTime` seconds on the loop's fixed step; cancelling or running out of time
// goes back to watching.
//
// Nodes bound below the panel: avilableBalanceText, minValueText, maxValueText, rebuyValue,
// rebuyTimerText (Labels), rebuySlider (Slider), rebuyTimerImage (a filled Image), rebuyMinButton,
// rebuyMaxButton, rebuyConfirmButton, rebuyCancelButton (Buttons).
class RebuyPanel : public core::Component {
public:
    // Scene data ("bookingTime").
    double bookingTime = 15;

    core::Ref<core::Label> avilableBalanceText;
    core::Ref<core::Slider> rebuySlider;
    core::Ref<core::Label> minValueText;
    core::Ref<core::Label> maxValueText;
    core::Ref<core::Label> rebuyValue;
    core::Ref<core::Image> timerImage;
    core::Ref<core::Label> timerText;
    double remainingTime = 0;

    std::vector<std::string> Bind(HoldemMainScript& mainScript);

    // Shows the panel with the account's bounds; an account below the buy-in is told so and goes
    // back to watching instead.
    void Open();
    void Confirm();
    void Cancel();
    void to_minimum();
    void to_maximum();
    bool is_open() const;

private:
    void fixed_step(double step);
    void every_frame();
    void close();

    HoldemMainScript* m_main = nullptr;
    double m_unstepped = 0;
    std::vector<core::Subscription> m_subscriptions;
};

// The table's rebuy panel; null when the scene has none.
RebuyPanel* rebuy_panel(const HoldemMainScript& table);

// Lets scene files carry `RebuyPanel` ("bookingTime").
void register_rebuy_panel();

} // namespace holdem::table
