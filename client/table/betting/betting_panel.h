#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "client/table/betting/bet_amounts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
struct GameData;
class Label;
class Slider;
} // namespace holdem::core

namespace holdem::table {

class BetPanelHost;
class PlayerMatchSFXList;

enum class BetInput { Slider, Keypad };

// `BettingPanel`: the bet-sizing panel over the action panel, on its own node (`bettingPanel` or
// `bettingPanel_After_Preflop`). The slider, the keypad and the quick-set buttons all keep the
// amount within Bounds() and write it into the controller's `Chips`.
//
// Nodes bound below the panel's node: sliderPanel, keypadPanel, quickSetButtonParent,
// bettingSlider (Slider), betMoneyText_Slider, betMoneyText_Keypad (Labels), newMovingHandle,
// betOrRaiseButton (Button: confirms as the action panel's OK, OnClickActionButton(2)),
// betOrRaiseText (Label, the title "BET" or "RAISE"), bettingObjects_0.. (as many as the scene
// has), keypadKey_1 .. keypadKey_14 (Buttons, each pressing its number), quickSetButton_1 ..
// quickSetButton_5 and quickSetButton_Max (Buttons), sliderModeButton and keypadModeButton
// (Buttons switching the input).
class BettingPanel : public core::Component {
public:
    // Binds the views and hooks the controls up; returns the names that were missing.
    std::vector<std::string> Bind(core::GameData& data, BetPanelHost& host,
                                  core::Ref<PlayerMatchSFXList> sounds);

    core::NodeRef sliderPanel;
    core::NodeRef keypadPanel;
    core::NodeRef quickSetButtonParent;
    core::Ref<core::Slider> bettingSlider;
    core::Ref<core::Label> betMoneyText_Slider;
    core::Ref<core::Label> betMoneyText_Keypad;
    core::NodeRef newMovingHandle;
    core::Ref<core::Button> betOrRaiseButton;
    core::Ref<core::Label> betOrRaiseText;
    std::vector<core::NodeRef> bettingObjects;
    // The keypad's digits.
    std::string BetValue;
    // Set by the betting event (min_bet_value).
    std::int64_t MinBetValue = 0;

    // The slider's maximum.
    std::int64_t MaxBetValue() const;
    void SetMaxBetValue(std::int64_t value);
    bool IsSliderPanel() const;
    // The one set of bounds of every input.
    BetBounds Bounds() const;

    // Shows the panel; the first time in slider mode.
    void Open();
    void Close();
    bool IsOpen() const;

    // Sets the slider's value. An open panel applies the slider's rules to it; a closed one only
    // keeps it, so a reset after an action neither plays the sound nor touches `Chips`.
    void SetBettingValue(double value);
    void OnOpenSliderOrKeypadPanelButton(BetInput input);
    void WhenBettingSliderMove();
    // Moves the slider by `steps` of slider_step (negative down) as a drag would; only while the
    // panel is open in slider mode.
    void StepSlider(int steps);
    // 1 to 9 the digits, then the keys of keypad_key.
    void OnKeypadPress(int key);
    // 1 to 5 the quick-set amounts, any other the maximum.
    void OnQuickSetButtonsClick(int which);

private:
    void show_input(BetInput input);
    void play_sound_once_per_turn();
    std::int64_t all_local_chips() const;

    core::GameData* m_data = nullptr;
    BetPanelHost* m_host = nullptr;
    core::Ref<PlayerMatchSFXList> m_sounds;
    bool m_opened_before = false;
    std::vector<core::Subscription> m_hooks;
};

} // namespace holdem::table
