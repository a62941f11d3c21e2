#pragma once

#include "client/core/scene/component.h"

#include <string>

namespace holdem::table {

// `EmoticonButton`: one entry of the emoticon picker, on its button's node. The value sent is the
// picture's name for an emoticon and the phrase itself for speech; the scene writes it, with the
// picture ("emoticonImage") or the phrase ("speechText") below the button.
class EmoticonButton : public core::CopyableComponent<EmoticonButton> {
public:
    std::string buttonValue;

    const std::string& ButtonValue() const { return buttonValue; }
    void set_ButtonValue(std::string value) { buttonValue = std::move(value); }
};

// Lets scene files carry `EmoticonButton` ("buttonValue").
void register_emoticon_button();

} // namespace holdem::table
