/*
 * Keeps the translation table and looks texts up by their English wording. Init fills the table;
 * Item picks a column by language number and falls back to the English text when no translation is
 * found, so callers get a usable text even before Init has run.
 */
#include "client/present/localisation/translation_instance.h"

#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "common/log.h"

namespace holdem::present {

void TranslationInstance::Init(const nlohmann::ordered_json& LanguageNode) {
    if (!LanguageNode.is_object()) {
        log_error("translation table: the asset is not a JSON object");
        return;
    }
    for (const auto& [key, columns] : LanguageNode.items()) {
        if (!columns.is_object()) {
            log_warning("translation table: entry \"" + key + "\" is not an object; skipped");
            continue;
        }
        Entry entry;
        for (const auto& [language, text] : columns.items())
            entry.emplace(language, text.is_string() ? text.get<std::string>() : std::string());
        // A key that comes again, for instance in a second Init, has its whole entry replaced; the
        // columns are not merged.
        m_table.insert_or_assign(key, std::move(entry));
    }
}

std::int32_t TranslationInstance::current_language() {
    const auto& settings = core::GameData::instance().clientSaveData;
    return settings ? settings->GameSystemLanguage : core::language_english;
}

std::string TranslationInstance::Item(std::string_view value) const {
    return Item(value, current_language());
}

std::string TranslationInstance::Item(std::string_view value, std::int32_t language) const {
    if (language == core::language_english)
        return std::string(value);
    const auto entry = m_table.find(value);
    if (entry == m_table.end())
        return std::string(value);
    const std::string_view column = language == core::language_korean ? "Korean" : "Chinese";
    const auto text = entry->second.find(column);
    // Empty counts as untranslated, which also covers the values Init stored as empty because they
    // were not strings.
    if (text == entry->second.end() || text->second.empty())
        return std::string(value);
    return text->second;
}

} // namespace holdem::present
