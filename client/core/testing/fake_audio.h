#pragma once

#include "client/core/audio.h"

#include <vector>

namespace holdem::core::testing {

// Players that only record what they were asked. A playing effect keeps playing until the test
// calls finish() (or stop() is asked), so a test decides when the pool is busy.
class FakeAudioPlayer : public AudioPlayer {
public:
    const AudioClip& clip() const override { return m_clip; }
    void set_clip(AudioClip clip) override { m_clip = std::move(clip); }
    AudioLoop loop() const override { return m_loop; }
    void set_loop(AudioLoop loop) override { m_loop = loop; }
    double volume() const override { return m_volume; }
    void set_volume(double volume) override { m_volume = volume; }
    void play() override {
        m_playing = true;
        ++plays;
    }
    void stop() override { m_playing = false; }
    bool is_playing() const override { return m_playing; }
    void finish() { m_playing = false; }

    int plays = 0;

private:
    AudioClip m_clip;
    AudioLoop m_loop = AudioLoop::Once;
    double m_volume = 1;
    bool m_playing = false;
};

class FakeAudio : public Audio {
public:
    explicit FakeAudio(std::size_t effect_players = 4) : m_effects(effect_players) {}
    AudioPlayer& music() override { return m_music; }
    std::size_t effect_count() const override { return m_effects.size(); }
    AudioPlayer& effect(std::size_t index) override { return m_effects.at(index); }
    double global_volume() const override { return m_global; }
    void set_global_volume(double volume) override { m_global = volume; }

    FakeAudioPlayer& fake_music() { return m_music; }
    FakeAudioPlayer& fake_effect(std::size_t index) { return m_effects.at(index); }

private:
    FakeAudioPlayer m_music;
    std::vector<FakeAudioPlayer> m_effects;
    double m_global = 1;
};

} // namespace holdem::core::testing
