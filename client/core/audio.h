#pragma once

#include <cstddef>
#include <string>

namespace holdem::core {

// A sound asset: its clip name (the file name without extension, "Timer") and its path under the
// assets root ("sound/sfx/Timer.ogg").
struct AudioClip {
    std::string name;
    std::string path;
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

enum class AudioLoop { Once, Loop };

// One playing voice: the music player or an effect player of the pool.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual const AudioClip& clip() const = 0;
    virtual void set_clip(AudioClip clip) = 0;
    virtual AudioLoop loop() const = 0;
    virtual void set_loop(AudioLoop loop) = 0;
    // 0..1, before the global volume.
    virtual double volume() const = 0;
    virtual void set_volume(double volume) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Sounding now; a clip that played to its end is no longer playing.
    virtual bool is_playing() const = 0;
};

// The machine's audio: one music player, a fixed pool of effect players and the listener's
// global volume. Implemented by the window (Qt Multimedia), faked in tests.
class Audio {
public:
    virtual ~Audio() = default;
    virtual AudioPlayer& music() = 0;
    virtual std::size_t effect_count() const = 0;
    virtual AudioPlayer& effect(std::size_t index) = 0;
    // 0..1, applied on top of every player's volume.
    virtual double global_volume() const = 0;
    virtual void set_global_volume(double volume) = 0;
};

} // namespace holdem::core
