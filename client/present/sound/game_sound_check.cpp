/*
 * Copies the saved volumes to the audio players, taking the audio from the sound manager and the
 * settings from the game data.
 */
#include "client/present/sound/game_sound_check.h"

#include "client/core/audio.h"
#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "client/present/sound/sound_manager.h"

namespace holdem::present {

void apply_saved_volumes(const core::ClientSaveData& settings, core::Audio& audio) {
    // Mute acts on the global volume alone: with masterVolume 0.8 and isMute set, 0.0 is applied,
    // while music and effects still get their own volumes.
    audio.set_global_volume(settings.isMute ? 0.0 : settings.masterVolume);
    audio.music().set_volume(settings.BGM_Volume);
    for (std::size_t i = 0; i < audio.effect_count(); ++i)
        audio.effect(i).set_volume(settings.SFX_Volume);
}

void GameSoundCheck::ResetEnable() {
    core::Audio* audio = SoundManager::instance().audio();
    auto& settings = core::GameData::instance().clientSaveData;
    if (!audio || !settings)
        return;
    apply_saved_volumes(*settings, *audio);
}

} // namespace holdem::present
