/*
 * Registers, for each component type, a name with a function that builds it from JSON and one that
 * writes it back. Builders start from a default-constructed component, so a member absent from the
 * file keeps its default. Writers also act as type tests: they return true only when the component
 * is of their type. The member names used in a reader and its writer must stay the same, or saved
 * values would be lost on the next load.
 */
#include "client/present/layout/layout_components.h"

#include "client/core/scene/scene_file.h"
#include "client/present/layout/dpi.h"
#include "client/present/layout/room_info_depth.h"
#include "client/present/layout/sorting_order.h"
#include "client/present/layout/ui_manager.h"
#include "client/present/sound/game_sound_check.h"

namespace holdem::present {
namespace {

using Json = nlohmann::ordered_json;

// An enumeration member written by name; a missing or unknown name keeps the default.
template <class Enum>
Enum read_enum(const Json& json, const char* member, Enum fallback) {
    // A value that is not a string also falls back here, so a mistyped enumeration does not stop
    // the load.
    const auto found = json.find(member);
    if (found == json.end() || !found->is_string())
        return fallback;
    return core::enum_from_name<Enum>(found->get<std::string>()).value_or(fallback);
}

core::Vec2 read_vec2(const Json& json, const char* member, core::Vec2 fallback) {
    const auto found = json.find(member);
    // Accepts exactly two numbers. The size test must precede the element reads, which would
    // otherwise go past the end of a shorter array.
    if (found == json.end() || !found->is_array() || found->size() != 2 || !(*found)[0].is_number() ||
        !(*found)[1].is_number())
        return fallback;
    return {(*found)[0].get<double>(), (*found)[1].get<double>()};
}

std::unique_ptr<core::Component> read_ui_manager(const Json& json) {
    // Each fallback is the new object's own value, so the defaults live only in the class. Unlike
    // the two helpers above, json.value falls back just for a missing member; one of the wrong
    // type throws.
    auto manager = std::make_unique<UI_Manager>();
    manager->PreView = json.value("PreView", manager->PreView);
    manager->Size_Resolution = json.value("Size_Resolution", manager->Size_Resolution);
    manager->ScaleXY_Resolution = read_enum(json, "ScaleXY_Resolution", manager->ScaleXY_Resolution);
    manager->CenterPosition = read_enum(json, "CenterPosition", manager->CenterPosition);
    manager->RatioType = read_enum(json, "RatioType", manager->RatioType);
    manager->Current_Resolution = read_vec2(json, "Current_Resolution", manager->Current_Resolution);
    manager->Width_Ratio = json.value("Width_Ratio", manager->Width_Ratio);
    manager->Height_Ratio = json.value("Height_Ratio", manager->Height_Ratio);
    return manager;
}

bool write_ui_manager(const core::Component& component, Json& json) {
    // The cast decides whether this writer applies; on a mismatch it returns before touching the
    // JSON. Target_Scale is not written, since it is captured from the element at run time.
    const auto* manager = dynamic_cast<const UI_Manager*>(&component);
    if (!manager)
        return false;
    json["PreView"] = manager->PreView;
    json["Size_Resolution"] = manager->Size_Resolution;
    // Enumerations are stored by name, the form read_enum looks up, so reordering the enumerators
    // leaves existing files valid.
    json["ScaleXY_Resolution"] = core::enum_name(manager->ScaleXY_Resolution);
    json["CenterPosition"] = core::enum_name(manager->CenterPosition);
    json["RatioType"] = core::enum_name(manager->RatioType);
    json["Current_Resolution"] = {manager->Current_Resolution.x, manager->Current_Resolution.y};
    json["Width_Ratio"] = manager->Width_Ratio;
    json["Height_Ratio"] = manager->Height_Ratio;
    return true;
}

template <class T>
bool is_a(const core::Component& component, Json&) {
    // Stands in as the writer for types with no stored members: it reports the type match and
    // leaves the JSON alone.
    return dynamic_cast<const T*>(&component) != nullptr;
}

} // namespace

void register_layout_components() {
    core::register_component_type("UI_Manager", read_ui_manager, write_ui_manager);
    core::register_component_type(
        "DPI",
        [](const Json& json) -> std::unique_ptr<core::Component> {
            auto dpi = std::make_unique<DPI>();
            dpi->dragThresholdCM = json.value("dragThresholdCM", dpi->dragThresholdCM);
            return dpi;
        },
        [](const core::Component& component, Json& json) {
            // The value is written only on a match, but the result is returned either way so that
            // a mismatch is reported as false.
            const auto* dpi = dynamic_cast<const DPI*>(&component);
            if (dpi)
                json["dragThresholdCM"] = dpi->dragThresholdCM;
            return dpi != nullptr;
        });
    // Neither roomInfoElement nor the starting y and z are read from or written to the file, so a
    // loaded component works on its own node until an element is set.
    core::register_component_type(
        "RoomInfoPerspective",
        [](const Json&) -> std::unique_ptr<core::Component> {
            return std::make_unique<RoomInfoPerspective>();
        },
        is_a<RoomInfoPerspective>);
    core::register_component_type(
        "SortingOrder",
        [](const Json& json) -> std::unique_ptr<core::Component> {
            auto order = std::make_unique<SortingOrder>();
            // The 0 here repeats the default in SortingOrder; change both together.
            order->value = json.value("value", 0);
            return order;
        },
        [](const core::Component& component, Json& json) {
            const auto* order = dynamic_cast<const SortingOrder*>(&component);
            if (order)
                json["value"] = order->value;
            return order != nullptr;
        });
    core::register_component_type(
        "GameSoundCheck",
        [](const Json&) -> std::unique_ptr<core::Component> { return std::make_unique<GameSoundCheck>(); },
        is_a<GameSoundCheck>);
}

} // namespace holdem::present
