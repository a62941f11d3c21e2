#pragma once

#include "common/json_text.h"

#include <cstdint>
#include <string>

namespace holdem::core {

// Interface languages in the platform's system-language numbering.
inline constexpr std::int32_t language_chinese = 6;
inline constexpr std::int32_t language_english = 10;
inline constexpr std::int32_t language_korean = 23;

// The first-run language for a device locale tag ("ko_KR.UTF-8", "zh-Hans", "en_US"): Korean and
// Chinese locales start in their language, every other locale in English.
std::int32_t system_language_from_locale(std::string_view locale);

// The device-local settings, stored as one JSON text under the preference key "ClientSaveData".
struct ClientSaveData {
    std::int32_t GameSystemLanguage = 0;
    std::int32_t horizontalModeValue = 0;
    std::int32_t verticalModeValue = 0;
    bool isVibration = false;
    float BGM_Volume = 0.0f;
    float SFX_Volume = 0.0f;
    float masterVolume = 0.0f;
    bool usingCardFanning = false;
    std::int32_t Card_UI_Type = 0;
    std::int32_t Table_UI_Type = 0;
    bool isHorizontalMode = false;
    bool isMute = false;
    // Ours: the table's action buttons show their keys (F, C, R). On unless turned off, also for a
    // record stored before it existed.
    bool showKeyHints = true;

    // The record of a device that has stored nothing yet.
    static ClientSaveData first_run(std::int32_t system_language);

    // The stored text: every field, in declaration order. Missing or unreadable keys read 0/false,
    // except showKeyHints, which reads its default.
    Json to_json() const;
    std::string to_text() const;
    static ClientSaveData from_json(const Json& object);

    friend bool operator==(const ClientSaveData&, const ClientSaveData&) = default;
};

} // namespace holdem::core
