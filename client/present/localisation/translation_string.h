#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <cstdint>
#include <string>

namespace holdem::core {
class Label;
}

namespace holdem::present {

// `TranslationString`: keeps the Label on its node in the current language. The label's text
// when the component is attached is the key (`Origin_text`); every frame a change of language is
// applied again.
class TranslationString : public core::CopyableComponent<TranslationString> {
public:
    TranslationString() = default;
    TranslationString(const TranslationString& other);

    void awake() override;
    // Applies the current language to the label.
    void LanguageChange();

    std::int32_t PrevLanguage = -1;
    std::string Origin_text;

private:
    bool bind_label();

    core::Ref<core::Label> m_text;
    core::Subscription m_follow_language;
};

// Lets scene files carry {"type": "TranslationString"} on a label's node.
void register_translation_string_component();

} // namespace holdem::present
