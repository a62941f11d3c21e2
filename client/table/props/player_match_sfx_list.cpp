/*
 * Holds the table's clips in lists indexed by enumeration value and hands the chosen one to the
 * sound manager. The constructor fills the lists, and each play call looks its clip up through a
 * bounds-checked helper. The delayed overloads wait in a sequence and then call the immediate
 * ones, so both take the same path.
 */
#include "client/table/props/player_match_sfx_list.h"

#include "client/present/sound/sound_clips.h"
#include "client/present/sound/sound_manager.h"
#include "common/log.h"

namespace holdem::table {
namespace {

// Clips are stored in the order of enum_entries but looked up by the enumeration's number, so the
// entries must run from 0 upwards without gaps for the two to agree.
template <class Enum, class MakeClip>
std::vector<core::AudioClip> every_clip(MakeClip make) {
    std::vector<core::AudioClip> clips;
    for (const auto& entry : core::enum_entries(Enum{}))
        clips.push_back(make(entry.first));
    return clips;
}

// A list shorter than its enumeration is a fault of the scene set-up: say so, play nothing.
const core::AudioClip* entry(const std::vector<core::AudioClip>& list, int index,
                             std::string_view list_name) {
    // The sign is tested before the cast, which would turn -1 into a huge index. The returned
    // pointer looks into the list and holds only until that list changes.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        return &list[static_cast<std::size_t>(index)];
    log_error(std::string(list_name) + " has no clip " + std::to_string(index));
    return nullptr;
}

// Parameters are taken by value so that the coroutine keeps its own copies; a reference to the
// caller's temporary would dangle after the wait.
core::Sequence after(double delay, std::function<void()> play) {
    co_await core::wait_seconds(delay);
    play();
}

} // namespace

PlayerMatchSFXList::PlayerMatchSFXList()
    : background_Audio_List(every_clip<core::Match_BGM_List>(present::match_music_clip)),
      main_Audio_List(every_clip<core::MainPlaying_SFX_List>(present::effect_clip)),
      male_Audio_List(every_clip<core::Action_SFX_List>(
          [](core::Action_SFX_List action) { return present::voice_clip(action, present::Voice::Male); })),
      female_Audio_List(every_clip<core::Action_SFX_List>([](core::Action_SFX_List action) {
          return present::voice_clip(action, present::Voice::Female);
      })) {}

void PlayerMatchSFXList::PlayMainSFX(core::MainPlaying_SFX_List SFX_Name) {
    if (const auto* clip = entry(main_Audio_List, static_cast<int>(SFX_Name), "main_Audio_List"))
        present::SoundManager::instance().PlaySFX(*clip);
}

void PlayerMatchSFXList::PlayActionSound(core::Action_SFX_List SFX_Name, int gender) {
    const bool male = gender == 0;
    const auto& list = male ? male_Audio_List : female_Audio_List;
    if (const auto* clip =
            entry(list, static_cast<int>(SFX_Name), male ? "male_Audio_List" : "female_Audio_List"))
        present::SoundManager::instance().PlaySFX(*clip);
}

void PlayerMatchSFXList::PlayBackgroundSound(core::Match_BGM_List BGM_Name) {
    if (const auto* clip = entry(background_Audio_List, static_cast<int>(BGM_Name), "background_Audio_List"))
        present::SoundManager::instance().PlayOtherBGM(*clip, core::AudioLoop::Once);
}

core::SequenceHandle PlayerMatchSFXList::PlayMainSFX(double delay, core::MainPlaying_SFX_List SFX_Name) {
    // The clip is looked up when the delay ends, so a list changed in the meantime counts. The
    // lambda holds a plain this, so the sequence must not outlive the component.
    return sequences().start(after(delay, [this, SFX_Name] { PlayMainSFX(SFX_Name); }));
}

core::SequenceHandle PlayerMatchSFXList::PlayActionSound(double delay, core::Action_SFX_List SFX_Name,
                                                         int gender) {
    return sequences().start(after(delay, [this, SFX_Name, gender] { PlayActionSound(SFX_Name, gender); }));
}

core::SequenceHandle PlayerMatchSFXList::PlayBackgroundSound(double delay, core::Match_BGM_List BGM_Name) {
    return sequences().start(after(delay, [this, BGM_Name] { PlayBackgroundSound(BGM_Name); }));
}

} // namespace holdem::table
