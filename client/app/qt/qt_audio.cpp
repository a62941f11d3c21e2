/*
 * Plays one music track and a fixed set of effects through Qt Multimedia. Each Player scales its
 * own volume by the global one, which it reads through a reference, so set_global_volume() changes
 * one number and then has the players apply it. In silent mode the players make no Qt objects but
 * still remember clip, loop and volume.
 */
#include "client/app/qt/qt_audio.h"

#include "common/log.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <algorithm>

namespace holdem::app {

class QtAudio::Player : public core::AudioPlayer {
public:
    // Both references are kept, so the path and the global volume must outlive the player.
    Player(const std::filesystem::path& assets_root, bool silent, const double& global)
        : m_assets_root(assets_root), m_global(global) {
        if (silent)
            return;
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        apply_volume();
    }
    ~Player() override {
        if (m_player)
            m_player->stop();
    }

    const core::AudioClip& clip() const override { return m_clip; }
    void set_clip(core::AudioClip clip) override {
        m_clip = std::move(clip);
        if (!m_player)
            return;
        const auto file = m_assets_root / m_clip.path;
        m_player->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    core::AudioLoop loop() const override { return m_loop; }
    void set_loop(core::AudioLoop loop) override {
        m_loop = loop;
        if (m_player)
            m_player->setLoops(loop == core::AudioLoop::Loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    }
    double volume() const override { return m_volume; }
    void set_volume(double volume) override {
        m_volume = std::clamp(volume, 0.0, 1.0);
        apply_volume();
    }
    void play() override {
        if (!m_player || m_clip.path.empty())
            return;
        // Rewinding first makes a clip that is still playing start over.
        m_player->setPosition(0);
        m_player->play();
    }
    void stop() override {
        if (m_player)
            m_player->stop();
    }
    bool is_playing() const override {
        return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    }
    void apply_volume() {
        // With a volume of 0.5 and a global volume of 0.4 the output gets 0.2.
        if (m_output)
            m_output->setVolume(static_cast<float>(m_volume * m_global));
    }

private:
    const std::filesystem::path& m_assets_root;
    const double& m_global;
    core::AudioClip m_clip;
    core::AudioLoop m_loop = core::AudioLoop::Once;
    double m_volume = 1;
    // Declared before m_player, so it is destroyed after the player that uses it.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

QtAudio::QtAudio(std::filesystem::path assets_root, std::size_t effect_players, AudioOutput output)
    : m_assets_root(std::move(assets_root)) {
    m_silent = output == AudioOutput::Silent;
    // A machine without an output device gets the same silent players, so music() and effect()
    // have objects to return either way.
    if (!m_silent && QMediaDevices::audioOutputs().isEmpty()) {
        log_info("No audio device: sound is off for this run");
        m_silent = true;
    }
    m_music = std::make_unique<Player>(m_assets_root, m_silent, m_global);
    for (std::size_t i = 0; i < effect_players; ++i)
        m_effects.push_back(std::make_unique<Player>(m_assets_root, m_silent, m_global));
}

QtAudio::~QtAudio() = default;

core::AudioPlayer& QtAudio::music() {
    return *m_music;
}

// at() throws std::out_of_range for an index beyond the players made in the constructor.
core::AudioPlayer& QtAudio::effect(std::size_t index) {
    return *m_effects.at(index);
}

std::vector<QtAudio::Player*> QtAudio::all_players() const {
    std::vector<Player*> players{m_music.get()};
    for (const auto& effect : m_effects)
        players.push_back(effect.get());
    return players;
}

void QtAudio::set_global_volume(double volume) {
    // Clamped like each player's own volume, so their product stays within 0 to 1. Storing comes
    // first because apply_volume() reads m_global.
    m_global = std::clamp(volume, 0.0, 1.0);
    for (Player* player : all_players())
        player->apply_volume();
}

} // namespace holdem::app
