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
        if ((*found)[i].is_string())
            out[i] = (*found)[i].get<std::string>();
    }
}

double read_number(const Json& json, const char* member, double fallback) {
    const auto found = json.find(member);
    return found != json.end() && found->is_number() ? found->get<double>() : fallback;
}

std::unique_ptr<core::Component> read_settings(const Json& json) {
    auto settings = std::make_unique<HoldemTableSettings>();
    settings->cardOpenSpeed = read_number(json, "cardOpenSpeed", settings->cardOpenSpeed);
    settings->objectMoveSpeed = read_number(json, "objectMoveSpeed", settings->objectMoveSpeed);
    settings->bettingTime = read_number(json, "bettingTime", settings->bettingTime);
    if (const auto found = json.find("IsTableChipTrans"); found != json.end() && found->is_boolean())
        settings->IsTableChipTrans = found->get<bool>();
    if (const auto found = json.find("backCardSprite"); found != json.end() && found->is_string())
        settings->backCardSprite = found->get<std::string>();
    read_names(json, "actionSprite", settings->actionSprite);
    read_names(json, "turnSprites", settings->turnSprites);
    return settings;
}

bool write_settings(const core::Component& component, Json& json) {
    const auto* settings = dynamic_cast<const HoldemTableSettings*>(&component);
    if (!settings)
        return false;
    json["cardOpenSpeed"] = settings->cardOpenSpeed;
    json["objectMoveSpeed"] = settings->objectMoveSpeed;
    json["bettingTime"] = settings->bettingTime;
    json["IsTableChipTrans"] = settings->IsTableChipTrans;
    json["backCardSprite"] = settings->backCardSprite;
    json["actionSprite"] = settings->actionSprite;
    json["turnSprites"] = settings->turnSprites;
    return true;
}

} // namespace

void register_holdem_table_settings() {
    core::register_component_type("HoldemTableSettings", read_settings, write_settings);
}

} // namespace holdem::table
