/*
 * Lets a player choose a stack for a rebuy within a limited time. Open sets the slider's range and
 * starts the countdown, which the frame loop then advances in fixed steps. The panel is left by
 * confirming, which stores the chips and tells the server, or by cancelling, which the button and
 * an expired countdown share. Bind must run before the others, since it supplies the table they
 * work on. A remaining time of zero marks the countdown as stopped.
 */
#include "client/table/participation/rebuy_panel.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_file.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/net/session/radis_connect.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/menu/holdem_sub_script.h"
#include "client/table/menu/menu_hooks.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <algorithm>
#include <cmath>

namespace holdem::table {

std::vector<std::string> RebuyPanel::Bind(HoldemMainScript& mainScript) {
    m_main = &mainScript;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    avilableBalanceText = views.get<core::Label>("avilableBalanceText");
    rebuySlider = views.get<core::Slider>("rebuySlider");
    minValueText = views.get<core::Label>("minValueText");
    maxValueText = views.get<core::Label>("maxValueText");
    rebuyValue = views.get<core::Label>("rebuyValue");
    timerImage = views.get<core::Image>("rebuyTimerImage");
    timerText = views.get<core::Label>("rebuyTimerText");
    m_subscriptions.clear();
    // The binder is captured by reference, which holds because this helper is used only inside
    // Bind. The click handler outlives it and so copies the method pointer.
    auto hook = [this, &views](std::string_view name, void (RebuyPanel::*press)()) {
        if (auto button = views.get<core::Button>(name))
            m_subscriptions.push_back(button->on_click().subscribe([this, press] { (this->*press)(); }));
    };
    hook("rebuyMinButton", &RebuyPanel::to_minimum);
    hook("rebuyMaxButton", &RebuyPanel::to_maximum);
    hook("rebuyConfirmButton", &RebuyPanel::Confirm);
    hook("rebuyCancelButton", &RebuyPanel::Cancel);
    if (rebuySlider) {
        // Keeps the slider on whole chips, so Confirm loses nothing when it converts the value to
        // an integer.
        rebuySlider->set_whole_numbers(true);
        m_subscriptions.push_back(rebuySlider->on_value_changed().subscribe(
            [this](double value) { core::set_text(rebuyValue, core::N0(value)); }));
    }
    m_subscriptions.push_back(mainScript.services().screen.loop.add_update([this] { every_frame(); }));
    return views.missing();
}

bool RebuyPanel::is_open() const {
    return node().active_self();
}

void RebuyPanel::Open() {
    if (!m_main)
        return;
    auto& data = m_main->data();
    const std::int64_t money = data.User_Total_Money;
    if (money < data.Room_BuyIn) {
        // No range to offer: the same answer as a refused rebuy.
        close();
        m_main->UsingMessageBox_OK(not_enough_money_message);
        data.ParticipationType = core::UserParticipation_Type::Watching;
        m_main->services().session.SocketEmit(protocol::event::Change_ParticipationType);
        return;
    }
    // The offer runs from one to four buy-ins, capped by the player's money. With a buy-in of
    // 1000, 2500 in money gives 1000 to 2500, and 9000 gives 1000 to 4000.
    const std::int64_t top = std::min(money, 4 * data.Room_BuyIn);
    node().set_active(true);
    core::set_text(avilableBalanceText, core::N0(money));
    core::set_text(minValueText, core::N0(data.Room_BuyIn));
    core::set_text(maxValueText, core::N0(top));
    if (rebuySlider) {
        // The range and value are set silently, so the change handler doesn't write the label; it
        // is written directly below.
        rebuySlider->set_range(static_cast<double>(data.Room_BuyIn), static_cast<double>(top),
                               core::Notify::No);
        rebuySlider->set_value(static_cast<double>(data.Room_BuyIn), core::Notify::No);
    }
    core::set_text(rebuyValue, core::N0(data.Room_BuyIn));
    remainingTime = bookingTime;
    m_unstepped = 0;
    // A step of zero draws the full timer at once without using up any time. With a bookingTime of
    // zero or less it cancels the panel straight away.
    fixed_step(0);
}

void RebuyPanel::every_frame() {
    if (!m_main || !is_open() || remainingTime <= 0)
        return;
    const core::Time& time = m_main->services().screen.loop.time();
    const double step = time.fixed_delta_time();
    // Frame time is saved up and spent in whole steps, with the rest kept for the next frame: a
    // 0.05 second frame with 0.02 second steps runs two and keeps 0.01. The loop tests the panel
    // again each time because a step can cancel and close it.
    m_unstepped += time.delta_time();
    while (m_unstepped >= step && remainingTime > 0 && is_open()) {
        m_unstepped -= step;
        fixed_step(step);
    }
}

void RebuyPanel::fixed_step(double step) {
    remainingTime -= step;
    if (remainingTime <= 0) {
        remainingTime = 0;
        Cancel();
        return;
    }
    if (timerImage)
        timerImage->set_fill_amount(bookingTime > 0 ? remainingTime / bookingTime : 0);
    // The added second keeps the text from reaching 0 while time remains: 9.4 seconds left shows
    // 10, and 0.3 shows 1.
    core::set_text(timerText, std::to_string(static_cast<long long>(std::round(remainingTime + 1))));
}

void RebuyPanel::to_minimum() {
    // Unlike in Open, notification isn't switched off, so the label is left to the slider's change
    // handler.
    if (rebuySlider)
        rebuySlider->set_value(rebuySlider->min_value());
}

void RebuyPanel::to_maximum() {
    if (rebuySlider)
        rebuySlider->set_value(rebuySlider->max_value());
}

void RebuyPanel::Confirm() {
    if (!m_main || !is_open())
        return;
    auto& data = m_main->data();
    m_main->All_InLose = false;
    data.MessageBox = core::Message_BoxType::None;
    // Without a slider the rebuy is for the minimum, one buy-in.
    const auto chips = static_cast<std::int64_t>(rebuySlider ? rebuySlider->value() : data.Room_BuyIn);
    // Provisional: when the server's "Participation" arrives for the seated player, its "Money"
    // replaces this stack.
    data.User_InGameChips = chips;
    data.User_BuyInValue = chips;
    auto& session = m_main->services().session;
    session.SocketEmit(protocol::event::RebuyComplete);
    // Set between the two messages, so the new type is in place before the participation change is
    // sent.
    data.ParticipationType = core::UserParticipation_Type::Participation;
    session.SocketEmit(protocol::event::Change_ParticipationType);
    close();
}

// Sends nothing itself: after closing, it leaves the move to watching to the menu's own button
// handler. A table without a menu just has the panel closed.
void RebuyPanel::Cancel() {
    if (!m_main)
        return;
    close();
    if (HoldemSubScript* menu = table_menu(*m_main))
        menu->WatchingButtonClick();
}

void RebuyPanel::close() {
    // Stops the countdown as well as hiding the panel; every_frame returns early while this is
    // zero.
    remainingTime = 0;
    node().set_active(false);
}

RebuyPanel* rebuy_panel(const HoldemMainScript& table) {
    return table.rebuyPanel ? table.rebuyPanel->get<RebuyPanel>() : nullptr;
}

// Gives the scene loader a way to create the panel from JSON and to write it back. bookingTime is
// the one setting carried over.
void register_rebuy_panel() {
    using Json = nlohmann::ordered_json;
    core::register_component_type(
        "RebuyPanel",
        [](const Json& json) -> std::unique_ptr<core::Component> {
            auto panel = std::make_unique<RebuyPanel>();
            // A missing or non-numeric value leaves the class's default in place.
            if (const auto time = json.find("bookingTime"); time != json.end() && time->is_number())
                panel->bookingTime = time->get<double>();
            return panel;
        },
        [](const core::Component& component, Json& json) {
            const auto* panel = dynamic_cast<const RebuyPanel*>(&component);
            if (!panel)
                return false;
            json["bookingTime"] = panel->bookingTime;
            return true;
        });
}

} // namespace holdem::table
