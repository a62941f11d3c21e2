#pragma once

namespace holdem::present {

// Makes the presentation components placeable in scene and template files: "AssetManager",
// "TranslationString" and "languageImage". Call once at start-up, before the first scene loads.
void register_present_components();

} // namespace holdem::present
