#pragma once

#include "client/core/audio.h"
#include "client/core/singleton.h"

#include <string_view>

namespace holdem::present {

// `SoundManager`: the process's music player (`BGM`), its effect players (`SFX`) and the lobby
// music. Survives scene changes. Until the window attaches the machine's audio every call is a
// no-op, so headless runs and tests without sound need nothing.
class SoundManager : public core::Singleton<SoundManager> {
public:
    void attach(core::Audio* audio) { m_audio = audio; }
    core::Audio* audio() const { return m_audio; }
    void set_lobby_background(core::AudioClip clip) { m_lobbyBackground = std::move(clip); }
    const core::AudioClip& lobbyBackground() const { return m_lobbyBackground; }

    // On the first idle effect player; dropped when every one is busy.
    void PlaySFX(const core::AudioClip& audioClip);
    // "" stops every playing effect; otherwise only those whose clip has exactly that name.
    void StopSFX(std::string_view soundName);
    void PlayLobbyBGM();
    void PlayOtherBGM(const core::AudioClip& bgm, core::AudioLoop loop);
    void StopBGM();

private:
    core::Audio* m_audio = nullptr;
    core::AudioClip m_lobbyBackground;
};

} // namespace holdem::present
