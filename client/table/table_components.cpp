/*
 * Teaches the scene file to load and save the table screens' components. A type name is registered
 * with a reader that builds the component from its JSON and a writer that fills the JSON, or
 * returns false when handed a component of another type. The sound list carries data in both
 * directions through one shared table, while the plain behaviours need nothing beyond their type.
 */
#include "client/table/table_components.h"

#include "client/core/scene/scene_file.h"
#include "client/present/sound/sound_clips.h"
#include "client/table/props/idle_cyclers.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/scene_settings.h"

namespace holdem::table {
namespace {

using Json = nlohmann::ordered_json;

// A clip list is written as the clips' asset paths, in the order of its enumeration. A list the
// scene leaves out keeps the built-in clips.
struct ClipList {
    const char* member;
    // A pointer to member, so the same entry reaches its list on whichever component is being read
    // or written.
    std::vector<core::AudioClip> PlayerMatchSFXList::*list;
};

// Reader and writer both walk this table, so a list added here is loaded and saved alike.
constexpr ClipList clip_lists[] = {
    {"background_Audio_List", &PlayerMatchSFXList::background_Audio_List},
    {"main_Audio_List", &PlayerMatchSFXList::main_Audio_List},
    {"male_Audio_List", &PlayerMatchSFXList::male_Audio_List},
    {"female_Audio_List", &PlayerMatchSFXList::female_Audio_List},
};

std::unique_ptr<core::Component> read_sound_list(const Json& json) {
    auto sounds = std::make_unique<PlayerMatchSFXList>();
    for (const ClipList& entry : clip_lists) {
        const auto found = json.find(entry.member);
        if (found == json.end() || !found->is_array())
            continue;
        // An array in the file replaces the built-in clips as a whole; an empty array therefore
        // leaves the list empty.
        std::vector<core::AudioClip> clips;
        for (const Json& path : *found)
            if (path.is_string())
                clips.push_back(present::clip_from_path(path.get<std::string>()));
        (*sounds).*entry.list = std::move(clips);
    }
    return sounds;
}

bool write_sound_list(const core::Component& component, Json& json) {
    const auto* sounds = dynamic_cast<const PlayerMatchSFXList*>(&component);
    if (!sounds)
        return false;
    for (const ClipList& entry : clip_lists) {
        // An empty list is written as an empty array, not left out, because a left-out list would
        // come back with the built-in clips.
        Json paths = Json::array();
        for (const core::AudioClip& clip : (*sounds).*entry.list)
            paths.push_back(clip.path);
        json[entry.member] = std::move(paths);
    }
    return true;
}

// Behaviours with no members of their own in the file.
template <class T>
void register_plain(const char* type) {
    core::register_component_type(
        type, [](const Json&) -> std::unique_ptr<core::Component> { return std::make_unique<T>(); },
        [](const core::Component& component, Json&) {
            // With no members to write, the type test is the whole answer; it also accepts a class
            // derived from T.
            return dynamic_cast<const T*>(&component) != nullptr;
        });
}

} // namespace

void register_table_components() {
    register_holdem_table_settings();
    core::register_component_type("PlayerMatchSFXList", read_sound_list, write_sound_list);
    register_plain<ExtraAni>("ExtraAni");
    register_plain<AnimatorScript>("AnimatorScript");
    register_plain<CharacterAnimation>("CharacterAnimation");
}

} // namespace holdem::table
