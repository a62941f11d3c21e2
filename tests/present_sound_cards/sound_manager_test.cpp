/*
 * Drives the SoundManager singleton against a fake audio device and checks which player gets which
 * clip, how it loops and how loud it is. The fixture attaches a device with three effect players
 * and one music player before each test and detaches it afterwards. The volume tests go around the
 * manager: saved settings are applied to the device directly, or by a GameSoundCheck added to a
 * screen node.
 */
#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "client/core/testing/fake_audio.h"
#include "client/present/sound/game_sound_check.h"
#include "client/present/sound/sound_clips.h"
#include "client/present/sound/sound_manager.h"

#include <gtest/gtest.h>

namespace holdem::present {
namespace {

using core::AudioClip;
using core::AudioLoop;

class Sounds : public ::testing::Test {
protected:
    Sounds() {
        sounds.attach(&audio);
        sounds.set_lobby_background(lobby_music_clip());
    }
    // The manager outlives the fixture while audio is one of its members, so the pointer must be
    // dropped before audio is destroyed.
    ~Sounds() override { sounds.attach(nullptr); }

    // Three players: enough to see reuse with one still idle, and few enough to fill up.
    core::testing::FakeAudio audio{3};
    SoundManager& sounds = SoundManager::instance();
    const AudioClip timer = effect_clip(core::MainPlaying_SFX_List::Timer);
    const AudioClip chip = effect_clip(core::MainPlaying_SFX_List::Chip1);
};

TEST_F(Sounds, TheTurnWarningClipIsNamedTimer) {
    EXPECT_EQ(timer.name, "Timer");
    EXPECT_EQ(timer.path, "sound/sfx/Timer.ogg");
    EXPECT_EQ(voice_clip(core::Action_SFX_List::ALLIN, Voice::Female).path, "sound/voice/female/ALLIN.ogg");
    EXPECT_EQ(clip_from_path("sound/bgm/LobbyBackground.ogg").name, "LobbyBackground");
}

TEST_F(Sounds, EffectsTakeTheFirstIdlePlayer) {
    sounds.PlaySFX(chip);
    sounds.PlaySFX(timer);
    EXPECT_EQ(audio.fake_effect(0).clip(), chip);
    EXPECT_EQ(audio.fake_effect(1).clip(), timer);
    audio.fake_effect(0).finish();
    // Player 0 has finished, player 1 still plays timer and player 2 was never used. The search
    // starts again at 0, so the clip lands there and 2 stays silent.
    sounds.PlaySFX(timer);
    EXPECT_EQ(audio.fake_effect(0).clip(), timer) << "the freed player is reused first";
    EXPECT_FALSE(audio.fake_effect(2).is_playing());
}

TEST_F(Sounds, WithEveryPlayerBusyANewEffectIsDropped) {
    for (int i = 0; i < 3; ++i)
        sounds.PlaySFX(chip);
    sounds.PlaySFX(timer);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.fake_effect(i).clip(), chip) << "nothing is cut off";
        // A count of 1 proves the players were not restarted either; checking the clip alone would
        // miss a chip that was played again.
        EXPECT_EQ(audio.fake_effect(i).plays, 1);
    }
}

TEST_F(Sounds, StopByNameStopsOnlyThatExactName) {
    sounds.PlaySFX(timer);
    // The two near misses, one with a longer name and one differing in case, rule out prefix and
    // case-blind matching.
    sounds.PlaySFX(AudioClip{"Timer2", "sound/sfx/Timer2.ogg"});
    sounds.PlaySFX(AudioClip{"timer", "sound/sfx/timer.ogg"});
    sounds.StopSFX("Timer");
    EXPECT_FALSE(audio.fake_effect(0).is_playing());
    EXPECT_TRUE(audio.fake_effect(1).is_playing());
    EXPECT_TRUE(audio.fake_effect(2).is_playing());
    sounds.StopSFX("");
    EXPECT_FALSE(audio.fake_effect(1).is_playing());
    EXPECT_FALSE(audio.fake_effect(2).is_playing());
}

TEST_F(Sounds, LobbyMusicLoopsAndOtherMusicTakesItsLoopSetting) {
    // Playing with Once first shows that PlayLobbyBGM sets looping itself and doesn't inherit the
    // previous setting.
    sounds.PlayOtherBGM(match_music_clip(core::Match_BGM_List::Victory), AudioLoop::Once);
    EXPECT_EQ(audio.fake_music().clip().name, "Victory");
    EXPECT_EQ(audio.fake_music().loop(), AudioLoop::Once);
    sounds.PlayLobbyBGM();
    EXPECT_EQ(audio.fake_music().clip(), lobby_music_clip());
    EXPECT_EQ(audio.fake_music().loop(), AudioLoop::Loop);
    EXPECT_TRUE(audio.fake_music().is_playing());
    sounds.StopBGM();
    EXPECT_FALSE(audio.fake_music().is_playing());
}

TEST_F(Sounds, WithoutAudioNothingHappens) {
    // The fake stays alive after being detached, so its play counters can still be read to prove
    // that nothing reached it.
    sounds.attach(nullptr);
    sounds.PlaySFX(chip);
    sounds.PlayLobbyBGM();
    sounds.StopSFX("");
    EXPECT_EQ(audio.fake_effect(0).plays, 0);
    EXPECT_EQ(audio.fake_music().plays, 0);
}

TEST_F(Sounds, SavedVolumesApplyToListenerMusicAndEveryEffect) {
    core::ClientSaveData settings;
    settings.masterVolume = 0.8f;
    settings.BGM_Volume = 0.25f;
    settings.SFX_Volume = 0.5f;
    apply_saved_volumes(settings, audio);
    EXPECT_FLOAT_EQ(audio.global_volume(), 0.8f);
    EXPECT_FLOAT_EQ(audio.fake_music().volume(), 0.25f);
    for (std::size_t i = 0; i < audio.effect_count(); ++i)
        EXPECT_FLOAT_EQ(audio.fake_effect(i).volume(), 0.5f);
    // Muting leaves masterVolume at 0.8 in the settings; just the volume handed to the listener
    // becomes 0.
    settings.isMute = true;
    apply_saved_volumes(settings, audio);
    EXPECT_EQ(audio.global_volume(), 0);
    EXPECT_FLOAT_EQ(audio.fake_music().volume(), 0.25f) << "mute silences the listener only";
}

TEST_F(Sounds, GameSoundCheckUsesTheLoadedSettingsWhenItsScreenOpens) {
    auto& data = core::GameData::instance();
    // GameData is shared by the whole process, so its settings are copied here and put back at the
    // end. The checks between use EXPECT, which carries on after a failure, so the restore is
    // still reached.
    const auto saved = data.clientSaveData;
    data.clientSaveData = core::ClientSaveData{};
    data.clientSaveData->masterVolume = 0.5f;
    data.clientSaveData->SFX_Volume = 0.75f;
    core::Node screen("Screen");
    // Adding the component is enough to apply the volumes; the test makes no further call.
    screen.add<GameSoundCheck>();
    EXPECT_FLOAT_EQ(audio.global_volume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.fake_effect(2).volume(), 0.75f);
    data.clientSaveData = saved;
}

} // namespace
} // namespace holdem::present
