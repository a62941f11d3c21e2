/*
 * Runs the bet-sizing panel, whose inputs end in an amount held within Bounds() and written to the
 * host's Chips. Slider drags, steps and quick-set presses go through WhenBettingSliderMove, while
 * the keypad keeps its own digits in BetValue and goes through OnKeypadPress without moving the
 * slider. Bind must come before any of these, because the host and data pointers are null until
 * then. The slider's maximum also serves as the panel's maximum bet.
 */
#include "client/table/betting/betting_panel.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/table/betting/bet_panel_host.h"
#include "client/table/betting/keypad_entry.h"
#include "client/table/props/player_match_sfx_list.h"

#include <algorithm>
#include <functional>

namespace holdem::table {
namespace {

constexpr int last_keypad_key = keypad_key::backspace;
constexpr int quick_set_buttons = 5;
// OnQuickSetButtonsClick reads any number besides 1 to 5 as the maximum.
constexpr int quick_set_maximum = 0;

// The scene's chip stacks, bettingObjects_0 up to the first number it lacks (the first one missing
// is reported).
std::vector<core::NodeRef> numbered_nodes(core::ViewBinder& views, core::Node& root,
                                          const std::string& field) {
    std::vector<core::NodeRef> nodes;
    core::NodeRef first = views.node(field + "_0");
    if (!first)
        return nodes;
    nodes.push_back(first);
    // The count so far is the next number to look for: after _0 and _1 the search is for _2.
    // Asking the root instead of the binder keeps the expected miss at the end out of the missing
    // names.
    while (core::Node* next = root.find_by_name(field + "_" + std::to_string(nodes.size())))
        nodes.push_back(next->ref());
    return nodes;
}

} // namespace

std::vector<std::string> BettingPanel::Bind(core::GameData& data, BetPanelHost& host,
                                            core::Ref<PlayerMatchSFXList> sounds) {
    m_data = &data;
    m_host = &host;
    m_sounds = std::move(sounds);
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    sliderPanel = views.node("sliderPanel");
    keypadPanel = views.node("keypadPanel");
    quickSetButtonParent = views.node("quickSetButtonParent");
    bettingSlider = views.get<core::Slider>("bettingSlider");
    betMoneyText_Slider = views.get<core::Label>("betMoneyText_Slider");
    betMoneyText_Keypad = views.get<core::Label>("betMoneyText_Keypad");
    newMovingHandle = views.node("newMovingHandle");
    betOrRaiseButton = views.get<core::Button>("betOrRaiseButton");
    betOrRaiseText = views.get<core::Label>("betOrRaiseText");
    bettingObjects = numbered_nodes(views, node(), "bettingObjects");

    // Old subscriptions go first, so that binding again does not run each handler twice per press.
    m_hooks.clear();
    auto hook = [this, &views](const std::string& name, std::function<void()> press) {
        if (auto button = views.get<core::Button>(name))
            m_hooks.push_back(button->on_click().subscribe(std::move(press)));
    };
    // The handlers outlive the loops, so they capture their number by value.
    for (int key = 1; key <= last_keypad_key; ++key)
        hook("keypadKey_" + std::to_string(key), [this, key] { OnKeypadPress(key); });
    for (int which = 1; which <= quick_set_buttons; ++which)
        hook("quickSetButton_" + std::to_string(which), [this, which] { OnQuickSetButtonsClick(which); });
    hook("quickSetButton_Max", [this] { OnQuickSetButtonsClick(quick_set_maximum); });
    hook("sliderModeButton", [this] { OnOpenSliderOrKeypadPanelButton(BetInput::Slider); });
    hook("keypadModeButton", [this] { OnOpenSliderOrKeypadPanelButton(BetInput::Keypad); });
    if (betOrRaiseButton)
        m_hooks.push_back(betOrRaiseButton->on_click().subscribe([this] { m_host->OnClickActionButton(2); }));
    if (bettingSlider)
        m_hooks.push_back(
            bettingSlider->on_value_changed().subscribe([this](double) { WhenBettingSliderMove(); }));
    return views.missing();
}

std::int64_t BettingPanel::MaxBetValue() const {
    // Without a slider the maximum is 0, which makes both bounds 0 as well.
    return bettingSlider ? static_cast<std::int64_t>(bettingSlider->max_value()) : 0;
}

void BettingPanel::SetMaxBetValue(std::int64_t value) {
    // Set without notifying, so a new maximum alone does not run the slider's handler, which would
    // write Chips and could play the sound.
    if (bettingSlider)
        bettingSlider->set_range(bettingSlider->min_value(), static_cast<double>(value), core::Notify::No);
}

bool BettingPanel::IsSliderPanel() const {
    return core::shown(sliderPanel);
}

BetBounds BettingPanel::Bounds() const {
    return bet_bounds(m_host->MAX(), MaxBetValue(), MinBetValue);
}

void BettingPanel::Open() {
    node().set_active(true);
    if (m_opened_before)
        return;
    // Later openings skip the mode choice and keep whichever input was last shown.
    m_opened_before = true;
    show_input(BetInput::Slider);
}

void BettingPanel::Close() {
    node().set_active(false);
}

bool BettingPanel::IsOpen() const {
    return node().active_self();
}

void BettingPanel::SetBettingValue(double value) {
    if (!bettingSlider)
        return;
    bettingSlider->set_value(value, core::Notify::No);
    // The value was set silently, so the slider's rules have to be run by hand here.
    if (node().active_in_hierarchy())
        WhenBettingSliderMove();
}

void BettingPanel::OnOpenSliderOrKeypadPanelButton(BetInput input) {
    show_input(input);
    if (input == BetInput::Keypad) {
        // Refresh changes no digit. It applies the existing entry again, so that Chips and the
        // confirm button follow the keypad rather than the slider just hidden.
        OnKeypadPress(keypad_key::refresh);
        return;
    }
    // The keypad may have left this button unusable for an entry below the minimum. The slider's
    // amount is never below lower, so the button can be used again.
    if (betOrRaiseButton)
        betOrRaiseButton->set_interactable(true);
    WhenBettingSliderMove();
}

void BettingPanel::WhenBettingSliderMove() {
    if (!bettingSlider)
        return;
    // The cap is tested on the raw position, before clamping, so the notice appears even when
    // Bounds() then brings the amount below the cap.
    const double asked = bettingSlider->value();
    if (asked >= static_cast<double>(bet_cap))
        m_host->NoticeOn();
    const BetBounds bounds = Bounds();
    const std::int64_t amount = slider_amount(asked, bounds);
    // Puts the handle on the rounded amount. A notification here would call this method again
    // through the subscription made in Bind.
    bettingSlider->set_value(static_cast<double>(amount), core::Notify::No);
    m_host->SetChips(amount);
    // The all-in word needs an exact match with the chips already in on this street plus those
    // left: 3,000 in and 7,000 left match at 10,000.
    core::set_text(betMoneyText_Slider, amount == all_local_chips() ? "올인" : slider_amount_text(amount));
    play_sound_once_per_turn();
    const int shown = chip_stacks_shown(amount, bounds.upper, static_cast<int>(bettingObjects.size()));
    for (std::size_t k = 0; k < bettingObjects.size(); ++k)
        core::set_shown(bettingObjects[k], static_cast<int>(k) < shown);
}

void BettingPanel::StepSlider(int steps) {
    // TurnKeys calls this in every frame while the panel is open, so a frame without a step has to
    // end here.
    if (!bettingSlider || !bettingSlider->interactable() || steps == 0 || !node().active_in_hierarchy() ||
        !IsSliderPanel())
        return;
    const double step = static_cast<double>(slider_step(m_data->Room_Blind));
    // Notified, so the slider's rules run as for a drag; the slider keeps within its range.
    bettingSlider->set_value(bettingSlider->value() + steps * step);
}

void BettingPanel::OnKeypadPress(int key) {
    BetValue = press_keypad_key(BetValue, key);
    std::int64_t entry = keypad_value(BetValue);
    // The entry typed, not the hidden slider, asks for the amount.
    if (entry >= bet_cap)
        m_host->NoticeOn();
    const BetBounds bounds = Bounds();
    // The digits are replaced along with the amount, so the next key edits what the label shows:
    // with an upper of 50,000, typing 60000 leaves "50000".
    if (entry > bounds.upper) {
        entry = bounds.upper;
        BetValue = std::to_string(entry);
    }
    if (betOrRaiseButton)
        betOrRaiseButton->set_interactable(entry >= bounds.lower);
    // Chips never drops below lower, even while the label shows less: with a lower of 2,000, an
    // entry of 500 stores 2,000 and leaves the confirm button unusable.
    m_host->SetChips(std::max(entry, bounds.lower));
    core::set_text(betMoneyText_Keypad, core::group_thousands(entry));
    play_sound_once_per_turn();
}

void BettingPanel::OnQuickSetButtonsClick(int which) {
    if (!bettingSlider)
        return;
    const std::int64_t amount =
        quick_set_amount(which, Bounds(), m_host->CurrentPotMoney(), m_data->Room_Blind);
    // The amount may still be out of bounds, as when half of a small pot is less than lower.
    // Setting it silently and calling the handler directly applies the rules once, even if the
    // slider already stood at that value.
    bettingSlider->set_value(static_cast<double>(amount), core::Notify::No);
    WhenBettingSliderMove();
}

void BettingPanel::show_input(BetInput input) {
    core::set_shown(sliderPanel, input == BetInput::Slider);
    core::set_shown(keypadPanel, input == BetInput::Keypad);
}

void BettingPanel::play_sound_once_per_turn() {
    // The flag lives in the host, so panels sharing one host play the sound once between them.
    // Nothing in this class clears it.
    if (m_host->BettingSliderSound())
        return;
    m_host->SetBettingSliderSound(true);
    if (m_sounds)
        m_sounds->PlayMainSFX(core::MainPlaying_SFX_List::BettingChips);
}

std::int64_t BettingPanel::all_local_chips() const {
    return m_host->PrevChips() + m_data->User_InGameChips;
}

} // namespace holdem::table
