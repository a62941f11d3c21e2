/*
 * Registers the reader and writer through which scene files store an emoticon button's value under
 * one key.
 */
#include "client/table/bubbles/emoticon_button.h"

#include "client/core/scene/scene_file.h"

namespace holdem::table {

void register_emoticon_button() {
    using Json = nlohmann::ordered_json;
    core::register_component_type(
        "EmoticonButton",
        [](const Json& json) -> std::unique_ptr<core::Component> {
            auto button = std::make_unique<EmoticonButton>();
            // A missing or non-string value is no error: the button is still made, with an empty
            // value.
            if (const auto value = json.find("buttonValue"); value != json.end() && value->is_string())
                button->buttonValue = value->get<std::string>();
            return button;
        },
        [](const core::Component& component, Json& json) {
            // Returning false for another component type leaves the JSON untouched.
            const auto* button = dynamic_cast<const EmoticonButton*>(&component);
            if (!button)
                return false;
            json["buttonValue"] = button->buttonValue;
            return true;
        });
}

} // namespace holdem::table
