/*
 * Converts the settings record to and from JSON and chooses its first-run values. to_json and
 * from_json spell each key separately, so a renamed or added field must change in both or its
 * stored value is lost. Volumes pass through stored_number on the way out only.
 */
#include "client/core/session/client_save_data.h"

#include <cctype>
#include <charconv>

namespace holdem::core {

std::int32_t system_language_from_locale(std::string_view locale) {
    std::string language;
    // Only the leading letters count: "ko_KR.UTF-8" stops at the underscore and gives "ko". An
    // empty locale gives no letters and falls through to English.
    for (char c : locale) {
        // The cast matters because isalpha is undefined for a negative char.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "ko")
        return language_korean;
    if (language == "zh")
        return language_chinese;
    return language_english;
}

namespace {

// The double whose shortest text is the float's shortest text, so 0.3f is stored as 0.3 rather
// than 0.30000001192092896; reading it back as a float gives the same float.
double stored_number(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // The plain widened value stays in place if the text conversion fails.
    double stored = value;
    if (error == std::errc{})
        std::from_chars(text, end, stored);
    return stored;
}

} // namespace

ClientSaveData ClientSaveData::first_run(std::int32_t system_language) {
    // Fields not set here keep their declared defaults, so showKeyHints starts on.
    ClientSaveData data;
    data.GameSystemLanguage = system_language;
    data.isVibration = true;
    data.BGM_Volume = 0.75f;
    data.SFX_Volume = 0.75f;
    data.masterVolume = 1.0f;
    data.usingCardFanning = true;
    return data;
}

Json ClientSaveData::to_json() const {
    Json object = Json::object();
    object["GameSystemLanguage"] = GameSystemLanguage;
    object["horizontalModeValue"] = horizontalModeValue;
    object["verticalModeValue"] = verticalModeValue;
    object["isVibration"] = isVibration;
    object["BGM_Volume"] = stored_number(BGM_Volume);
    object["SFX_Volume"] = stored_number(SFX_Volume);
    object["masterVolume"] = stored_number(masterVolume);
    object["usingCardFanning"] = usingCardFanning;
    object["Card_UI_Type"] = Card_UI_Type;
    object["Table_UI_Type"] = Table_UI_Type;
    object["isHorizontalMode"] = isHorizontalMode;
    object["isMute"] = isMute;
    object["showKeyHints"] = showKeyHints;
    return object;
}

std::string ClientSaveData::to_text() const {
    return to_json().dump();
}

ClientSaveData ClientSaveData::from_json(const Json& object) {
    ClientSaveData data;
    data.GameSystemLanguage = json_int(object, "GameSystemLanguage");
    data.horizontalModeValue = json_int(object, "horizontalModeValue");
    data.verticalModeValue = json_int(object, "verticalModeValue");
    data.isVibration = json_bool(object, "isVibration");
    data.BGM_Volume = json_float(object, "BGM_Volume");
    data.SFX_Volume = json_float(object, "SFX_Volume");
    data.masterVolume = json_float(object, "masterVolume");
    data.usingCardFanning = json_bool(object, "usingCardFanning");
    data.Card_UI_Type = json_int(object, "Card_UI_Type");
    data.Table_UI_Type = json_int(object, "Table_UI_Type");
    data.isHorizontalMode = json_bool(object, "isHorizontalMode");
    data.isMute = json_bool(object, "isMute");
    // A record without this key must keep the default true; reading it unconditionally would turn
    // the hints off for older records.
    if (object.contains("showKeyHints"))
        data.showKeyHints = json_bool(object, "showKeyHints");
    return data;
}

} // namespace holdem::core
