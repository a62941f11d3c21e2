/*
 * Runs the settings panel on top of the session's stored client settings. `Bind` finds the
 * controls, loads their pictures and has `bind_controls` attach the handlers; it must come before
 * `Show`, which copies the stored values into the controls. The sliders and the vibration and
 * card-fanning switches change the settings in memory, to be saved when the panel closes or is
 * destroyed while open, whereas a language or design choice is saved at once. Turning the screen
 * is handed to the lobby, and full screen to the device.
 */
#include "client/lobby/setting_screen.h"

#include "client/core/device.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "client/lobby/lobby.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/assets/asset_catalogue.h"
#include "common/log.h"

#include <array>
#include <string_view>

namespace holdem::lobby {
namespace {

// The language list: English, Chinese, Korean.
constexpr int chinese_entry = 1;
// Entry numbers are positions in the dropdown and also index the flag pictures in `show_language`,
// so the lists must keep the same order.
constexpr int korean_entry = 2;

// State 0 and 1 of each switch.
constexpr std::array<std::string_view, 2> on_off_sprites{"UI/Toggle_On", "UI/Toggle_Off"};
// Horizontal mode counts as "on", which `state_of` maps to 0, so its picture comes first.
constexpr std::array<std::string_view, 2> layout_sprites{"Setting/Layout_H", "Setting/Layout_V"};
// The reverse of `on_off_sprites`: here 1 means on, as `FullScreenButtonClick` passes it.
constexpr std::array<std::string_view, 2> full_screen_sprites{"UI/Toggle_Off", "UI/Toggle_On"};
// Choice 0 the plain card set, 1 the colour set.
constexpr std::array<std::string_view, 2> card_design_sprites{"Card_Option/Original/S14",
                                                              "Card_Option/Color/S14"};
constexpr std::array<std::string_view, 2> table_design_sprites{"Setting/Table_0", "Setting/Table_1"};

// Gives exactly one entry per name. A picture that cannot be found is logged and leaves an empty
// string, so that the later ones keep the index their state or choice expects.
template <std::size_t N>
std::vector<std::string> sprites_of(const present::AssetBundleLoader& assets,
                                    const std::array<std::string_view, N>& names) {
    std::vector<std::string> sprites;
    for (std::string_view name : names) {
        auto sprite = assets.GetAssetBundleSprite(name, false);
        if (!sprite)
            log_warning(std::string("settings: no picture ") + std::string(name));
        sprites.push_back(sprite.value_or(""));
    }
    return sprites;
}

// On is 0 because the sprite pairs list the "on" picture first.
int state_of(bool on) {
    return on ? 0 : 1;
}

} // namespace

// Entry 0 and any unexpected entry mean English.
int SettingScreen::language_of_entry(int entry) {
    if (entry == chinese_entry)
        return core::language_chinese;
    if (entry == korean_entry)
        return core::language_korean;
    return core::language_english;
}

// The inverse of `language_of_entry`; a stored language outside the list is shown as English,
// without changing what is stored.
int SettingScreen::entry_of_language(int language) {
    if (language == core::language_chinese)
        return chinese_entry;
    if (language == core::language_korean)
        return korean_entry;
    return 0;
}

// `hidden` clears `m_open`, so a panel closed by its button is not saved a second time here. The
// session data is still used at this point and must outlive the component.
SettingScreen::~SettingScreen() {
    // A panel left open (a logout, a table, the program's end) keeps what was changed on it.
    if (m_data && m_open)
        save();
}

// Stores the lobby and its data by pointer; `Show` and the handlers use both without a null check.
std::vector<std::string> SettingScreen::Bind(Lobby& lobby) {
    m_lobby = &lobby;
    m_data = &lobby.services().data;
    const auto& assets = lobby.services().assets;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    languageDropdown = views.get<core::Dropdown>("languageDropdown");
    resolutionDropdown = views.get<core::Dropdown>("resolutionDropdown");
    resolutionObject = views.node("resolutionObject");
    HorizontalVerticalModeSwitch = {views.get<core::Button>("HorizontalVerticalModeSwitch"),
                                    sprites_of(assets, layout_sprites)};
    FullscreenModeObject = views.node("FullscreenModeObject");
    FullscreenModeSwitch = {views.get<core::Button>("FullscreenModeSwitch"),
                            sprites_of(assets, full_screen_sprites)};
    vibrationObject = views.node("vibrationObject");
    vibrationSwitch = {views.get<core::Button>("vibrationSwitch"), sprites_of(assets, on_off_sprites)};
    BGM_Slider = views.get<core::Slider>("BGM_Slider");
    SFX_Slider = views.get<core::Slider>("SFX_Slider");
    masterVolumeSlider = views.get<core::Slider>("masterVolumeSlider");
    cardFanningSwitch = {views.get<core::Button>("cardFanningSwitch"), sprites_of(assets, on_off_sprites)};
    // The two pickers use the same child names, so each is searched below its own root; a picker
    // whose root is absent is left without buttons and pictures.
    auto picker = [&views, &assets](present::OptionArrowGroup& option, std::string_view name,
                                    const auto& sprites) {
        core::NodeRef root = views.node(name);
        if (!root)
            return;
        core::ViewBinder inside(*root, std::string(name), core::ViewScope::BelowHost);
        option.m_LeftArrowButton = inside.get<core::Button>("LeftArrow");
        option.m_RightArrowButton = inside.get<core::Button>("RightArrow");
        option.m_ShowImage = inside.get<core::Image>("Show");
        option.m_Sprites = sprites_of(assets, sprites);
    };
    picker(m_CardOption, "CardOption", card_design_sprites);
    picker(m_TableOption, "TableOption", table_design_sprites);
    // Runs after the groups are filled, since handlers are attached only to the controls found
    // above.
    bind_controls();
    if (auto close = views.get<core::Button>("settingScreenClose"))
        m_hooks.push_back(close->on_click().subscribe([this] { OnBackButtonClick(); }));
    return views.missing();
}

// The handlers hold references to the session data and the lobby's services, so both must outlive
// the subscriptions kept in `m_hooks`.
void SettingScreen::bind_controls() {
    const auto& services = m_lobby->services();
    core::GameData& data = *m_data;
    auto click = [this](const present::OptionButtonGroup& group, std::function<void()> act) {
        if (group.m_EventButton)
            m_hooks.push_back(group.m_EventButton->on_click().subscribe(std::move(act)));
    };
    auto slide = [this](const core::Ref<core::Slider>& slider, std::function<void(double)> act) {
        if (slider)
            m_hooks.push_back(slider->on_value_changed().subscribe(std::move(act)));
    };
    if (languageDropdown)
        m_hooks.push_back(
            languageDropdown->on_value_changed().subscribe([this](int entry) { ChangeLanguage(entry); }));
    // Only memory changes here; the file is written when the panel closes, which saves a write for
    // each click.
    click(vibrationSwitch, [this, &data] {
        auto& settings = data.m_ClientSaveData();
        settings.isVibration = !settings.isVibration;
        vibrationSwitch.SetSprite(state_of(settings.isVibration));
    });
    // Asks for the opposite of the stored mode. Unlike the other switches, this one touches
    // neither the setting nor its own picture and leaves the turn to the lobby.
    click(HorizontalVerticalModeSwitch,
          [this, &data] { ScreenRotationButtonClick(!data.m_ClientSaveData().isHorizontalMode); });
    click(FullscreenModeSwitch, [this] { FullScreenButtonClick(); });
    // Each volume is stored and also passed on at once, so a drag is heard as it happens; the
    // callback is optional and tested before use.
    slide(BGM_Slider, [&data, &services](double value) {
        data.m_ClientSaveData().BGM_Volume = static_cast<float>(value);
        if (services.set_music_volume)
            services.set_music_volume(value);
    });
    slide(SFX_Slider, [&data, &services](double value) {
        data.m_ClientSaveData().SFX_Volume = static_cast<float>(value);
        if (services.set_effects_volume)
            services.set_effects_volume(value);
    });
    slide(masterVolumeSlider, [&data, &services](double value) {
        auto& settings = data.m_ClientSaveData();
        settings.masterVolume = static_cast<float>(value);
        // While muted, the new volume is stored but 0 is passed on, so moving the slider does not
        // end the mute.
        if (services.set_master_volume)
            services.set_master_volume(settings.isMute ? 0.0 : value);
    });
    click(cardFanningSwitch, [this, &data] {
        auto& settings = data.m_ClientSaveData();
        settings.usingCardFanning = !settings.usingCardFanning;
        cardFanningSwitch.SetSprite(state_of(settings.usingCardFanning));
    });
    // The step is stored before it is saved, so that the saved choice is the new one.
    auto step = [this, &data](present::OptionArrowGroup& option, std::int32_t core::ClientSaveData::*setting,
                              int by) {
        // The option is captured by reference because its index must be read at the click, not
        // now; the member pointer lets one lambda serve both design settings.
        return [this, &data, &option, setting, by] {
            data.m_ClientSaveData().*setting = IndexChagne(option, option.m_Index + by);
            save();
        };
    };
    m_CardOption.SetButtonEvent(step(m_CardOption, &core::ClientSaveData::Card_UI_Type, -1),
                                step(m_CardOption, &core::ClientSaveData::Card_UI_Type, +1));
    m_TableOption.SetButtonEvent(step(m_TableOption, &core::ClientSaveData::Table_UI_Type, -1),
                                 step(m_TableOption, &core::ClientSaveData::Table_UI_Type, +1));
}

// Every value is set from the stored settings at each opening, so changes made elsewhere are
// picked up.
void SettingScreen::Show() {
    node().set_active(true);
    m_open = true;
    const core::ClientSaveData& settings = m_data->m_ClientSaveData();
    vibrationSwitch.SetSprite(state_of(settings.isVibration));
    core::set_shown(resolutionObject, false);
    core::set_shown(FullscreenModeObject, false);
    // `Notify::No` keeps the slider handlers quiet: filling the panel is not a change by the
    // player.
    if (BGM_Slider)
        BGM_Slider->set_value(settings.BGM_Volume, core::Notify::No);
    if (SFX_Slider)
        SFX_Slider->set_value(settings.SFX_Volume, core::Notify::No);
    if (masterVolumeSlider)
        masterVolumeSlider->set_value(settings.masterVolume, core::Notify::No);
    cardFanningSwitch.SetSprite(state_of(settings.usingCardFanning));
    HorizontalVerticalModeSwitch.SetSprite(state_of(settings.isHorizontalMode));
    // The arrows step from `m_Index`, so it has to match the stored choice before the first click.
    m_CardOption.m_Index = settings.Card_UI_Type;
    m_CardOption.SetSprite(settings.Card_UI_Type);
    m_TableOption.m_Index = settings.Table_UI_Type;
    m_TableOption.SetSprite(settings.Table_UI_Type);
    show_language();
}

void SettingScreen::show_language() {
    const int entry = entry_of_language(m_data->m_ClientSaveData().GameSystemLanguage);
    // Set without notice, or opening the panel would run `ChangeLanguage` and save.
    if (languageDropdown)
        languageDropdown->set_value(entry, core::Notify::No);
    core::Node* flag = languageDropdown ? languageDropdown->node().find_by_name("Country") : nullptr;
    auto* image = flag ? flag->get<core::Image>() : nullptr;
    const auto& flags = present::catalogue::language_flags;
    // The entry is never negative, so only the upper bound is tested. Without an image or a loaded
    // picture the flag stays as it was.
    if (image && entry < static_cast<int>(flags.size()))
        if (auto sprite = m_lobby->services().assets.GetAssetBundleSprite(
                flags[static_cast<std::size_t>(entry)], false))
            image->set_sprite(*sprite);
}

void SettingScreen::ChangeLanguage(int item) {
    m_data->m_ClientSaveData().GameSystemLanguage = language_of_entry(item);
    save();
}

// Stores and shows the choice, wrapping at both ends: with two pictures, 1 + 1 = 2 becomes 0 and 0
// - 1 = -1 becomes 1. A step larger than one would also land on the end entry, not be counted on
// past it.
int SettingScreen::IndexChagne(present::OptionArrowGroup& option, int index) {
    const int count = static_cast<int>(option.m_Sprites.size());
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    option.m_Index = index;
    option.SetSprite(index);
    return index;
}

void SettingScreen::ScreenRotationButtonClick(bool toHorizontalMode) {
    m_lobby->ScreenRotationButtonClick(toHorizontalMode);
}

void SettingScreen::FullScreenButtonClick() {
    core::Device& device = m_lobby->services().device;
    // The mode is read from the device, as the client settings hold no copy that this panel
    // updates. `full` is the state before the click, so leaving full screen shows picture 0, off.
    const bool full = device.full_screen() == core::FullScreen::FullScreen;
    device.set_full_screen(full ? core::FullScreen::Windowed : core::FullScreen::FullScreen);
    FullscreenModeSwitch.SetSprite(full ? 0 : 1);
}

// Deactivates the panel first, then lets `hidden` record the closing and save.
void SettingScreen::OnBackButtonClick() {
    node().set_active(false);
    hidden();
}

void SettingScreen::hidden() {
    m_open = false;
    // Card materials are made with the design in force whenever they load, so the saved choice is
    // all there is to apply.
    save();
}

// A failed save is logged and not reported to the caller, so closing the panel or choosing a
// design goes on regardless.
void SettingScreen::save() {
    if (!m_data->Game_Info_Save())
        log_warning("settings: not saved");
}

} // namespace holdem::lobby
