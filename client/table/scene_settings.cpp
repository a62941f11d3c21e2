/*
 * Converts two table components to and from JSON and registers the converters with the scene file
 * code. Reading is tolerant: a missing or wrongly typed member falls back instead of failing. Each
 * reader and its writer share the same member names, so a name changed in just one of them loses
 * that value on a round trip.
 */
#include "client/table/scene_settings.h"

#include "client/core/scene/scene_file.h"

namespace holdem::table {
namespace {

using Json = nlohmann::ordered_json;

// Entries beyond the array's size are ignored; missing ones keep their default.
template <std::size_t N>
void read_names(const Json& json, const char* member, std::array<std::string, N>& out) {
    const auto found = json.find(member);
    if (found == json.end() || !found->is_array())
        return;
    for (std::size_t i = 0; i < N && i < found->size(); ++i) {
        // An entry that is not a string leaves its slot alone and does not shift the rest: in
        // ["a", 5, "c"], "c" still goes to slot 2.
        if ((*found)[i].is_string())
            out[i] = (*found)[i].get<std::string>();
    }
}

// Unlike numbers, a missing name yields an empty string and not the field's earlier value.
std::string read_name(const Json& json, const char* member) {
    const auto found = json.find(member);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

double read_number(const Json& json, const char* member, double fallback) {
    const auto found = json.find(member);
    // Whole numbers count too, so 15 and 15.0 both read as 15.
    return found != json.end() && found->is_number() ? found->get<double>() : fallback;
}

std::unique_ptr<core::Component> read_settings(const Json& json) {
    auto settings = std::make_unique<HoldemTableSettings>();
    // The field's own initial value serves as the fallback, which keeps the defaults in the
    // settings type alone.
    settings->cardOpenSpeed = read_number(json, "cardOpenSpeed", settings->cardOpenSpeed);
    settings->objectMoveSpeed = read_number(json, "objectMoveSpeed", settings->objectMoveSpeed);
    settings->bettingTime = read_number(json, "bettingTime", settings->bettingTime);
    if (const auto found = json.find("IsTableChipTrans"); found != json.end() && found->is_boolean())
        settings->IsTableChipTrans = found->get<bool>();
    settings->backCardSprite = read_name(json, "backCardSprite");
    read_names(json, "actionSprite", settings->actionSprite);
    read_names(json, "turnSprites", settings->turnSprites);
    return settings;
}

bool write_settings(const core::Component& component, Json& json) {
    const auto* settings = dynamic_cast<const HoldemTableSettings*>(&component);
    // A component of another type is refused before anything is written, so the JSON stays
    // untouched.
    if (!settings)
        return false;
    json["cardOpenSpeed"] = settings->cardOpenSpeed;
    json["objectMoveSpeed"] = settings->objectMoveSpeed;
    json["bettingTime"] = settings->bettingTime;
    json["IsTableChipTrans"] = settings->IsTableChipTrans;
    json["backCardSprite"] = settings->backCardSprite;
    // The whole array is written, unset slots included, so each name returns to the same index
    // when read.
    json["actionSprite"] = settings->actionSprite;
    json["turnSprites"] = settings->turnSprites;
    return true;
}

std::unique_ptr<core::Component> read_action_pictures(const Json& json) {
    auto pictures = std::make_unique<ActionPanelPictures>();
    read_names(json, "actionSpriteFalse", pictures->sprites.actionSpriteFalse);
    read_names(json, "actionSpriteTrue", pictures->sprites.actionSpriteTrue);
    pictures->sprites.actionSpriteCall = read_name(json, "actionSpriteCall");
    pictures->sprites.actionSpriteRaise = read_name(json, "actionSpriteRaise");
    return pictures;
}

bool write_action_pictures(const core::Component& component, Json& json) {
    const auto* pictures = dynamic_cast<const ActionPanelPictures*>(&component);
    if (!pictures)
        return false;
    json["actionSpriteFalse"] = pictures->sprites.actionSpriteFalse;
    json["actionSpriteTrue"] = pictures->sprites.actionSpriteTrue;
    json["actionSpriteCall"] = pictures->sprites.actionSpriteCall;
    json["actionSpriteRaise"] = pictures->sprites.actionSpriteRaise;
    return true;
}

} // namespace

void register_holdem_table_settings() {
    core::register_component_type("HoldemTableSettings", read_settings, write_settings);
    // The registered name differs from the C++ type's name. Scene data is matched by this string,
    // so renaming the class must leave it as it is.
    core::register_component_type("ActionPanelSprites", read_action_pictures, write_action_pictures);
}

} // namespace holdem::table
