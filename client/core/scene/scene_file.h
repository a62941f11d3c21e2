#pragma once

#include "client/core/scene/node.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

class AssetSource;
class Scene;

// Reading and writing the JSON scene and template files (docs/scene-format.md).

struct SceneFileResult {
    std::vector<std::unique_ptr<Node>> roots;
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

struct TemplateFileResult {
    std::unique_ptr<Node> root;
    std::string error;
    bool ok() const { return error.empty(); }
};

SceneFileResult parse_scene(std::string_view text);
TemplateFileResult parse_template(std::string_view text);
// One node object (with its children) of the format.
TemplateFileResult node_from_json(const nlohmann::ordered_json& json);
nlohmann::ordered_json node_to_json(const Node& node);
std::string scene_to_text(const Scene& scene);

// Folders of the asset source.
inline constexpr std::string_view scene_folder = "scenes/";
inline constexpr std::string_view template_folder = "prefabbundle/";
std::string scene_path(std::string_view scene_name);
std::string template_path(std::string_view template_name);

// "prefabbundle/<name>.json" read into a detached tree; null (with a log line) when missing
// or malformed.
std::unique_ptr<Node> load_template(const AssetSource& assets, std::string_view name);

// Component kinds other subsystems place in scene files ("type" member). The factory reads the
// component's members; the writer (optional) stores them back.
using ComponentReader = std::function<std::unique_ptr<Component>(const nlohmann::ordered_json&)>;
using ComponentWriter = std::function<bool(const Component&, nlohmann::ordered_json&)>;
void register_component_type(std::string type, ComponentReader reader, ComponentWriter writer = {});

} // namespace holdem::core
