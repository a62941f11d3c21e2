#pragma once

#include "client/core/screen/translation_key.h"

// The updater panel's questions, as keys of the translation table.
namespace holdem::account::update_text {

inline constexpr core::TranslationKey download_question{
    "Version mismatch with server. Do you want to download a new version?"};
inline constexpr core::TranslationKey download_failed{"Download failed. Do you want to try again?"};
inline constexpr core::TranslationKey installation_failed{"Installation failed. Do you want to try again?"};

} // namespace holdem::account::update_text
