/*
 * Plays music on one shared player and effects on a fixed set of players. Lobby music and other
 * music replace each other, as both use the same player, while an effect takes the first player
 * that is idle.
 */
#include "client/present/sound/sound_manager.h"

namespace holdem::present {

void SoundManager::PlaySFX(const core::AudioClip& audioClip) {
    if (!m_audio)
        return;
    for (std::size_t i = 0; i < m_audio->effect_count(); ++i) {
        core::AudioPlayer& player = m_audio->effect(i);
        if (player.is_playing())
            continue;
        player.set_clip(audioClip);
        // Players are reused, so the loop mode is set anew with each clip.
        player.set_loop(core::AudioLoop::Once);
        player.play();
        return;
    }
}

void SoundManager::StopSFX(std::string_view soundName) {
    if (!m_audio)
        return;
    for (std::size_t i = 0; i < m_audio->effect_count(); ++i) {
        core::AudioPlayer& player = m_audio->effect(i);
        if (!player.is_playing())
            continue;
        if (soundName.empty() || player.clip().name == soundName)
            player.stop();
    }
}

void SoundManager::PlayLobbyBGM() {
    if (!m_audio)
        return;
    core::AudioPlayer& music = m_audio->music();
    // The clip is set only when it differs, for instance after PlayOtherBGM; loop mode and play
    // follow in both cases.
    if (music.clip() != m_lobbyBackground)
        music.set_clip(m_lobbyBackground);
    music.set_loop(core::AudioLoop::Loop);
    music.play();
}

void SoundManager::PlayOtherBGM(const core::AudioClip& bgm, core::AudioLoop loop) {
    if (!m_audio)
        return;
    core::AudioPlayer& music = m_audio->music();
    music.set_clip(bgm);
    music.set_loop(loop);
    music.play();
}

void SoundManager::StopBGM() {
    if (m_audio)
        m_audio->music().stop();
}

} // namespace holdem::present
