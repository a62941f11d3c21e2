#include "tools/scenes/compact_json.h"

#include "client/core/scene/scene_file.h"

#include <cmath>
#include <map>
#include <set>

namespace holdem::scenes {
namespace {

using Json = nlohmann::ordered_json;

// Node members at their defaults (docs/scene-format.md).
const Json& node_defaults() {
    static const Json defaults = {
        {"position", {0, 0, 0}}, {"size", {100, 100}}, {"anchor_min", {0.5, 0.5}}, {"anchor_max", {0.5, 0.5}},
        {"pivot", {0.5, 0.5}},   {"scale", {1, 1, 1}}, {"rotation", {0, 0, 0}},    {"color", "#FFFFFF"}};
    return defaults;
}

// 2.0 becomes 2, 0.5 stays; values that are not numbers pass through.
Json whole_numbers(const Json& value) {
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return static_cast<long long>(number);
        return value;
    }
    if (value.is_array() || value.is_object()) {
        Json out = value.is_array() ? Json::array() : Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (value.is_array())
                out.push_back(whole_numbers(*it));
            else
                out[it.key()] = whole_numbers(*it);
        }
        return out;
    }
    return value;
}

// What a component of the type holds when the file gives nothing but its type.
const Json& component_defaults(const std::string& type) {
    static std::map<std::string, Json> known;
    const auto found = known.find(type);
    if (found != known.end())
        return found->second;
    Json defaults = Json::object();
    const auto parsed = core::node_from_json(Json{{"components", Json::array({Json{{"type", type}}})}});
    if (parsed.ok()) {
        const Json written = core::node_to_json(*parsed.root);
        if (written.contains("components"))
            defaults = whole_numbers(written["components"][0]);
    }
    return known[type] = std::move(defaults);
}

// The view parts of the scene model; the table's own components keep every member, so that the
// scene states its tuning values and clip lists in full.
bool is_view_part(const std::string& type) {
    static const std::set<std::string> parts = {"Image",    "Label",         "Button",           "Toggle",
                                                "Slider",   "TextField",     "Dropdown",         "ScrollView",
                                                "Animator", "AudioListener", "SkeletalAnimation"};
    return parts.contains(type);
}

// The type first, then (for view parts) the members that differ from a bare component.
Json compact_component(const Json& component) {
    const std::string type = component.value("type", "");
    static const Json keep_all = Json::object();
    const Json& defaults = is_view_part(type) ? component_defaults(type) : keep_all;
    Json out{{"type", type}};
    for (auto it = component.begin(); it != component.end(); ++it) {
        if (it.key() == "type")
            continue;
        Json value = whole_numbers(*it);
        const auto fallback = defaults.find(it.key());
        if (fallback != defaults.end() && *fallback == value)
            continue;
        out[it.key()] = std::move(value);
    }
    return out;
}

Json compact_node(const Json& node) {
    Json out = Json::object();
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "children") {
            Json children = Json::array();
            for (const Json& child : *it)
                children.push_back(compact_node(child));
            out["children"] = std::move(children);
            continue;
        }
        if (it.key() == "components") {
            Json components = Json::array();
            for (const Json& component : *it)
                components.push_back(compact_component(component));
            out["components"] = std::move(components);
            continue;
        }
        Json value = whole_numbers(*it);
        const auto fallback = node_defaults().find(it.key());
        if (fallback != node_defaults().end() && *fallback == value)
            continue;
        // A position in the plane is written as [x, y].
        if (it.key() == "position" && value.size() == 3 && value[2] == 0)
            value.erase(2);
        out[it.key()] = std::move(value);
    }
    return out;
}

} // namespace

std::string compact_scene_text(const core::Scene& scene) {
    Json out;
    out["scene"] = scene.name();
    Json roots = Json::array();
    for (const core::Node* root : scene.roots())
        roots.push_back(compact_node(core::node_to_json(*root)));
    out["roots"] = std::move(roots);
    return out.dump(1) + "\n";
}

} // namespace holdem::scenes
