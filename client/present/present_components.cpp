/*
 * Registers the presentation components under their scene-file type names, two through their own
 * functions and languageImage directly.
 */
#include "client/present/present_components.h"

#include "client/core/scene/scene_file.h"
#include "client/present/assets/asset_manager.h"
#include "client/present/localisation/language_image.h"
#include "client/present/localisation/translation_string.h"

namespace holdem::present {

void register_present_components() {
    register_asset_manager_component();
    register_translation_string_component();
    // Nothing is read from or written to the JSON for languageImage; the second function only
    // answers whether the component is of this type.
    core::register_component_type(
        "languageImage",
        [](const nlohmann::ordered_json&) -> std::unique_ptr<core::Component> {
            return std::make_unique<languageImage>();
        },
        [](const core::Component& component, nlohmann::ordered_json&) {
            return dynamic_cast<const languageImage*>(&component) != nullptr;
        });
}

} // namespace holdem::present
