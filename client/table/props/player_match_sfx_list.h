#pragma once

#include "client/core/audio.h"
#include "client/core/frame/sequence.h"
#include "client/core/scene/component.h"
#include "client/core/session/enums.h"

#include <vector>

namespace holdem::table {

// `PlayerMatchSFXList`: the table screen's sounds, indexed by their lists' enumerations.
class PlayerMatchSFXList : public core::Component {
public:
    // Every list filled with the built-in clip of each entry (the turn warning is "Timer").
    PlayerMatchSFXList();

    std::vector<core::AudioClip> background_Audio_List;
    std::vector<core::AudioClip> main_Audio_List;
    std::vector<core::AudioClip> male_Audio_List;
    std::vector<core::AudioClip> female_Audio_List;
    bool TimeOn = false;

    void PlayMainSFX(core::MainPlaying_SFX_List SFX_Name);
    // gender 0: the male voice set; anything else the female one.
    void PlayActionSound(core::Action_SFX_List SFX_Name, int gender);
    // As music, once.
    void PlayBackgroundSound(core::Match_BGM_List BGM_Name);

    // The same after a delay in seconds (owned by this component).
    core::SequenceHandle PlayMainSFX(double delay, core::MainPlaying_SFX_List SFX_Name);
    core::SequenceHandle PlayActionSound(double delay, core::Action_SFX_List SFX_Name, int gender);
    core::SequenceHandle PlayBackgroundSound(double delay, core::Match_BGM_List BGM_Name);
};

} // namespace holdem::table
