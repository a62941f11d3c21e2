#pragma once

#include "client/core/audio.h"
#include "client/core/session/enums.h"

#include <string_view>

namespace holdem::present {

// The built-in clips, named after their list entries (so the turn warning is "Timer").
core::AudioClip effect_clip(core::MainPlaying_SFX_List effect);
enum class Voice { Male, Female };
core::AudioClip voice_clip(core::Action_SFX_List action, Voice voice);
core::AudioClip match_music_clip(core::Match_BGM_List music);
core::AudioClip lobby_music_clip();
core::AudioClip login_start_clip();
// A clip from its asset path: the name is the file name without extension.
core::AudioClip clip_from_path(std::string_view path);

} // namespace holdem::present
