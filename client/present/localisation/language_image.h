#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

namespace holdem::core {
class Dropdown;
class Image;
} // namespace holdem::core

namespace holdem::present {

// `languageImage`: the language picker. Sits on the node of a drop-down whose options are, in
// order, English, Chinese and Korean; `Country` (the Image of the descendant named "Country",
// or one set by code) shows the chosen language's flag.
class languageImage : public core::Component {
public:
    // Binds to the drop-down and shows the current language when it is one of the three.
    void awake() override;
    // The drop-down's choice: shows the flag, sets the interface language and saves the settings.
    void OnValueChanged(int Item);

    void set_country(core::Image& country);

    core::Ref<core::Dropdown> dropdown;
    core::Ref<core::Image> Country;
};

} // namespace holdem::present
