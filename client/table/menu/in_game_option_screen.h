#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "client/present/view/option_button_group.h"

#include <string>
#include <vector>

namespace holdem::core {
class Audio;
class FrameLoop;
class Slider;
struct GameData;
} // namespace holdem::core

namespace holdem::table {

// `InGameOptionScreen`: the table's options panel (volumes and vibration), on `inGameOptionPanel`.
// Changes apply at once; the settings are saved whenever the panel is hidden, however it was.
//
// Nodes bound below the panel: vibrationSwitch (Button with its Image), fullScreenRow (hidden at a
// table), bgmSlider, sfxSlider, masterSlider (Sliders), optionBackButton (Button).
class InGameOptionScreen : public core::Component {
public:
    // The switch's pictures: vibration on, off.
    static constexpr const char* vibration_on_sprite = "spritebundle/UI/Toggle_On.png";
    static constexpr const char* vibration_off_sprite = "spritebundle/UI/Toggle_Off.png";

    // `audio` may be null (no sound device): the values are still kept and saved.
    std::vector<std::string> Bind(core::GameData& data, core::FrameLoop& loop, core::Audio* audio);

    present::OptionButtonGroup vibrationSwitch;
    core::NodeRef fullScreenRow;
    core::Ref<core::Slider> bgmSlider;
    core::Ref<core::Slider> sfxSlider;
    core::Ref<core::Slider> masterSlider;

    // What the panel shows when it opens.
    void OnEnable();
    void OnVibrationSwitch();
    void OnBgmVolume(double value);
    void OnSfxVolume(double value);
    void OnMasterVolume(double value);

private:
    void watch_shown();

    core::GameData* m_data = nullptr;
    core::Audio* m_audio = nullptr;
    bool m_was_shown = false;
    std::vector<core::Subscription> m_subscriptions;
};

} // namespace holdem::table
