#pragma once

#include "client/core/singleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace holdem::present {

// `TranslationInstance`: the translation table. The English text is the key; each entry maps a
// language name ("Korean", "Chinese", others ignored) to the text in that language.
class TranslationInstance : public core::Singleton<TranslationInstance> {
public:
    using Entry = std::map<std::string, std::string, std::less<>>;
    using Table = std::map<std::string, Entry, std::less<>>;

    // Adds every member of the parsed "TranslationString" asset. A member whose value is not an
    // object is skipped with a log line; inner values that are not strings read as empty.
    void Init(const nlohmann::ordered_json& LanguageNode);

    // The text to show for the English text `value` in the current interface language.
    std::string Item(std::string_view value) const;
    // The same for a given language number (10 English, 23 Korean, any other the Chinese column).
    std::string Item(std::string_view value, std::int32_t language) const;

    const Table& m_LanguageData() const { return m_table; }

    // `GameSystemLanguage` of the loaded settings; English until they are loaded.
    static std::int32_t current_language();

private:
    Table m_table;
};

} // namespace holdem::present
