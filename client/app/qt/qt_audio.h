#pragma once

#include "client/core/audio.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace holdem::app {

enum class AudioOutput { Device, Silent };

// The machine's audio through Qt Multimedia: one music player, a pool of effect players, a
// global volume. With no audio device (or AudioOutput::Silent) the players keep their settings
// but make no sound and never count as playing, so nothing waits on them.
class QtAudio : public core::Audio {
public:
    QtAudio(std::filesystem::path assets_root, std::size_t effect_players, AudioOutput output);
    ~QtAudio() override;

    core::AudioPlayer& music() override;
    std::size_t effect_count() const override { return m_effects.size(); }
    core::AudioPlayer& effect(std::size_t index) override;
    double global_volume() const override { return m_global; }
    void set_global_volume(double volume) override;

    bool silent() const { return m_silent; }

private:
    class Player;
    std::vector<Player*> all_players() const;

    std::filesystem::path m_assets_root;
    bool m_silent = false;
    double m_global = 1;
    std::unique_ptr<Player> m_music;
    std::vector<std::unique_ptr<Player>> m_effects;
};

} // namespace holdem::app
