/*
 * Translates the label on the component's node and keeps it in step with the language setting.
 * Binding stores the label's text as the key, LanguageChange writes the translation of that key,
 * and a frame callback compares the current language with PrevLanguage to see when to do so again.
 */
#include "client/present/localisation/translation_string.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_file.h"
#include "client/present/localisation/translation_instance.h"

namespace holdem::present {

// A copy is attached to a new label and remembers that label's text afresh.
TranslationString::TranslationString(const TranslationString& other)
    : core::CopyableComponent<TranslationString>(other) {}

void TranslationString::awake() {
    bind_label();
    LanguageChange();
    if (auto* loop = core::FrameLoop::current()) {
        m_follow_language = loop->add_update([this] {
            // A scene file may list the label after this component: bind on the first frame then.
            if (!m_text && bind_label())
                LanguageChange();
            if (TranslationInstance::current_language() != PrevLanguage)
                LanguageChange();
        });
    }
}

bool TranslationString::bind_label() {
    auto* label = node().get<core::Label>();
    if (!label)
        return false;
    m_text = core::ref_of(*label);
    // This must be read before LanguageChange writes to the label; a text that is already
    // translated would not work as a key.
    Origin_text = label->text();
    return true;
}

void TranslationString::LanguageChange() {
    // Recorded before the early return, so a missing or empty label does not make the frame
    // callback try again every frame.
    PrevLanguage = TranslationInstance::current_language();
    core::Label* label = m_text.get();
    if (!label || label->text().empty())
        return;
    // Translates from the stored key, not from the text on show, so a switch from Korean to
    // Chinese works too.
    label->set_text(TranslationInstance::instance().Item(Origin_text, PrevLanguage));
}

void register_translation_string_component() {
    core::register_component_type(
        "TranslationString",
        [](const nlohmann::ordered_json&) -> std::unique_ptr<core::Component> {
            return std::make_unique<TranslationString>();
        },
        [](const core::Component& component, nlohmann::ordered_json&) {
            return dynamic_cast<const TranslationString*>(&component) != nullptr;
        });
}

} // namespace holdem::present
