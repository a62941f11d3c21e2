/*
 * Builds audio clips, each a name with an asset path. Effects, voices and match music start from
 * an enum entry's name and compose the path; the lobby and login clips start from a fixed path and
 * cut the name out of it.
 */
#include "client/present/sound/sound_clips.h"

#include "client/present/assets/asset_catalogue.h"

#include <string>

namespace holdem::present {
namespace {

core::AudioClip in_folder(std::string_view folder, std::string_view name) {
    // No separator is added between folder and name, so the folder has to end with its own slash.
    return {std::string(name),
            std::string(folder) + std::string(name) + std::string(catalogue::sound_extension)};
}

} // namespace

core::AudioClip clip_from_path(std::string_view path) {
    std::string_view name = path;
    // For "a/b.c/tap.ogg" this leaves "tap.ogg" and the next step "tap"; cutting the folders first
    // keeps their dots out of the search.
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    return {std::string(name), std::string(path)};
}

core::AudioClip effect_clip(core::MainPlaying_SFX_List effect) {
    return in_folder(catalogue::effect_folder, core::enum_name(effect));
}

core::AudioClip voice_clip(core::Action_SFX_List action, Voice voice) {
    return in_folder(voice == Voice::Male ? catalogue::male_voice_folder : catalogue::female_voice_folder,
                     core::enum_name(action));
}

core::AudioClip match_music_clip(core::Match_BGM_List music) {
    return in_folder(catalogue::music_folder, core::enum_name(music));
}

core::AudioClip lobby_music_clip() {
    return clip_from_path(catalogue::lobby_music);
}

core::AudioClip login_start_clip() {
    return clip_from_path(catalogue::login_start_sound);
}

} // namespace holdem::present
