/*
 * Ties the options panel's controls to the stored client settings and to the audio device. Bind
 * looks the controls up, subscribes their handlers and starts a check that runs with the frame
 * loop. A handler changes the settings in memory at once and, for a volume, passes the value on to
 * the audio. The check compares the node's active flag with the last one seen: on opening it
 * refills the controls from the settings, on closing it saves them. Bind has to come first, since
 * without the game data the handlers return early.
 */
#include "client/table/menu/in_game_option_screen.h"

#include "client/core/audio.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"

namespace holdem::table {

std::vector<std::string> InGameOptionScreen::Bind(core::GameData& data, core::FrameLoop& loop,
                                                  core::Audio* audio) {
    m_data = &data;
    m_audio = audio;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    vibrationSwitch = present::OptionButtonGroup(views.get<core::Button>("vibrationSwitch"),
                                                 {vibration_on_sprite, vibration_off_sprite});
    fullScreenRow = views.node("fullScreenRow");
    bgmSlider = views.get<core::Slider>("bgmSlider");
    sfxSlider = views.get<core::Slider>("sfxSlider");
    masterSlider = views.get<core::Slider>("masterSlider");
    // A repeated Bind starts from an empty list, so it holds just the latest call's subscriptions.
    m_subscriptions.clear();
    if (core::Button* button = vibrationSwitch.m_EventButton.get())
        m_subscriptions.push_back(button->on_click().subscribe([this] { OnVibrationSwitch(); }));
    // Hiding the node is enough here: watch_shown notices the change and does the saving.
    if (auto back = views.get<core::Button>("optionBackButton"))
        m_subscriptions.push_back(back->on_click().subscribe([this] { node().set_active(false); }));
    auto slide = [this](const core::Ref<core::Slider>& slider, void (InGameOptionScreen::*apply)(double)) {
        if (slider)
            m_subscriptions.push_back(
                slider->on_value_changed().subscribe([this, apply](double value) { (this->*apply)(value); }));
    };
    slide(bgmSlider, &InGameOptionScreen::OnBgmVolume);
    slide(sfxSlider, &InGameOptionScreen::OnSfxVolume);
    slide(masterSlider, &InGameOptionScreen::OnMasterVolume);
    // A panel already open at this point is filled here, because watch_shown would see no change
    // and never call OnEnable for it.
    m_was_shown = node().active_self();
    if (m_was_shown)
        OnEnable();
    m_subscriptions.push_back(loop.add_update([this] { watch_shown(); }));
    return views.missing();
}

void InGameOptionScreen::watch_shown() {
    const bool shown = node().active_self();
    if (shown == m_was_shown)
        return;
    m_was_shown = shown;
    if (shown)
        OnEnable();
    else if (m_data)
        m_data->Game_Info_Save();
}

void InGameOptionScreen::OnEnable() {
    if (!m_data)
        return;
    const core::ClientSaveData& settings = m_data->m_ClientSaveData();
    // Index 0 is the "on" picture and 1 the "off" one, in the order Bind gave them.
    vibrationSwitch.SetSprite(settings.isVibration ? 0 : 1);
    core::set_shown(fullScreenRow, false);
    const auto show = [](const core::Ref<core::Slider>& slider, double value) {
        // Set without notifying, so that filling the sliders doesn't run the volume handlers.
        if (slider)
            slider->set_value(value, core::Notify::No);
    };
    show(bgmSlider, settings.BGM_Volume);
    show(sfxSlider, settings.SFX_Volume);
    show(masterSlider, settings.masterVolume);
}

void InGameOptionScreen::OnVibrationSwitch() {
    if (!m_data)
        return;
    core::ClientSaveData& settings = m_data->m_ClientSaveData();
    settings.isVibration = !settings.isVibration;
    vibrationSwitch.SetSprite(settings.isVibration ? 0 : 1);
}

void InGameOptionScreen::OnBgmVolume(double value) {
    if (!m_data)
        return;
    m_data->m_ClientSaveData().BGM_Volume = static_cast<float>(value);
    if (m_audio)
        m_audio->music().set_volume(value);
}

void InGameOptionScreen::OnSfxVolume(double value) {
    if (!m_data)
        return;
    m_data->m_ClientSaveData().SFX_Volume = static_cast<float>(value);
    if (m_audio)
        for (std::size_t k = 0; k < m_audio->effect_count(); ++k)
            m_audio->effect(k).set_volume(value);
}

void InGameOptionScreen::OnMasterVolume(double value) {
    if (!m_data)
        return;
    core::ClientSaveData& settings = m_data->m_ClientSaveData();
    settings.masterVolume = static_cast<float>(value);
    // While muted, the new volume is stored but not heard: moving the slider to 0.7 keeps 0.7 in
    // the settings and sets the device to 0.0.
    if (m_audio)
        m_audio->set_global_volume(settings.isMute ? 0.0 : value);
}

} // namespace holdem::table
