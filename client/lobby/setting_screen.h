#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "client/present/view/option_arrow_group.h"
#include "client/present/view/option_button_group.h"

#include <string>
#include <vector>

namespace holdem::core {
class Dropdown;
class Slider;
struct GameData;
} // namespace holdem::core

namespace holdem::lobby {

class Lobby;

// `SettingScreen`: the lobby's settings panel over the saved client settings: language, vibration,
// the three volumes, card fanning, layout, card design and table design. Sounds follow at once; the
// language and the pickers are saved at once, the rest when the panel is hidden, and also when its
// scene goes or the program ends while it is shown.
//
// Nodes below the panel: languageDropdown (a drop-down carrying `languageImage`), resolutionObject
// with resolutionDropdown, HorizontalVerticalModeSwitch, FullscreenModeObject with
// FullscreenModeSwitch, vibrationObject with vibrationSwitch, cardFanningSwitch (buttons), BGM_Slider,
// SFX_Slider, masterVolumeSlider, CardOption and TableOption (each with LeftArrow, RightArrow and
// Show), settingScreenClose.
class SettingScreen : public core::Component {
public:
    // Entries of the language list and the languages they store.
    static int language_of_entry(int entry);
    static int entry_of_language(int language);

    ~SettingScreen() override;

    std::vector<std::string> Bind(Lobby& lobby);

    // Shows the panel with the saved settings.
    void Show();
    void OnBackButtonClick();
    void ScreenRotationButtonClick(bool toHorizontalMode);
    void FullScreenButtonClick();
    void ChangeLanguage(int item);
    // Wraps the index into the picker's choices and shows it; the caller stores and saves it.
    int IndexChagne(present::OptionArrowGroup& option, int index);

    core::Ref<core::Dropdown> languageDropdown;
    core::Ref<core::Dropdown> resolutionDropdown;
    core::NodeRef resolutionObject;
    present::OptionButtonGroup HorizontalVerticalModeSwitch;
    core::NodeRef FullscreenModeObject;
    present::OptionButtonGroup FullscreenModeSwitch;
    present::OptionButtonGroup vibrationSwitch;
    core::NodeRef vibrationObject;
    core::Ref<core::Slider> BGM_Slider;
    core::Ref<core::Slider> SFX_Slider;
    core::Ref<core::Slider> masterVolumeSlider;
    present::OptionButtonGroup cardFanningSwitch;
    present::OptionArrowGroup m_CardOption;
    present::OptionArrowGroup m_TableOption;

private:
    void bind_controls();
    void show_language();
    void hidden();
    void save();

    Lobby* m_lobby = nullptr;
    core::GameData* m_data = nullptr;
    // Shown by Show and not hidden since.
    bool m_open = false;
    std::vector<core::Subscription> m_hooks;
};

} // namespace holdem::lobby
