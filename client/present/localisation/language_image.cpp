/*
 * Ties a language drop-down to the saved interface language and to a flag image. On awake the
 * component finds both, subscribes to the drop-down and selects the option for the current
 * language. From then on a choice goes through OnValueChanged, which swaps the flag, stores the
 * language number and saves the settings. The two switch functions at the top must stay inverses
 * of each other, or the picker would show one language and store another.
 */
#include "client/present/localisation/language_image.h"

#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/core/session/client_save_data.h"
#include "client/core/session/game_data.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/assets/asset_catalogue.h"
#include "client/present/localisation/translation_instance.h"
#include "common/log.h"

#include <array>
#include <optional>

namespace holdem::present {

namespace {

constexpr int option_english = 0;
constexpr int option_chinese = 1;
constexpr int option_korean = 2;

std::optional<int> option_of_language(std::int32_t language) {
    switch (language) {
    case core::language_english:
        return option_english;
    case core::language_chinese:
        return option_chinese;
    case core::language_korean:
        return option_korean;
    default:
        return std::nullopt;
    }
}

std::optional<std::int32_t> language_of_option(int option) {
    switch (option) {
    case option_english:
        return core::language_english;
    case option_chinese:
        return core::language_chinese;
    case option_korean:
        return core::language_korean;
    default:
        return std::nullopt;
    }
}

} // namespace

void languageImage::set_country(core::Image& country) {
    Country = core::ref_of(country);
}

void languageImage::awake() {
    if (auto* own = node().get<core::Dropdown>())
        dropdown = core::ref_of(*own);
    if (auto* flag_node = node().find_by_name("Country")) {
        if (auto* image = flag_node->get<core::Image>())
            Country = core::ref_of(*image);
    }
    core::Dropdown* picker = dropdown.get();
    if (!picker)
        return;
    // The listener holds a ref to the component instead of `this`, so a change that arrives after
    // the component is gone does nothing.
    picker->on_value_changed().add([self = core::ref_of(*this)](int option) {
        if (auto* live = self.get())
            live->OnValueChanged(option);
    });
    if (auto option = option_of_language(TranslationInstance::current_language())) {
        // Set without notifying, since the listener added above would otherwise run OnValueChanged
        // in addition to the direct call below.
        picker->set_value(*option, core::Notify::No);
        OnValueChanged(*option);
    }
}

void languageImage::OnValueChanged(int Item) {
    const auto& flags = catalogue::language_flags;
    // An option outside the flag list keeps the old flag, but the steps below still run for it.
    if (auto* flag = Country.get(); flag && Item >= 0 && Item < static_cast<int>(flags.size())) {
        if (auto sprite = AssetBundleLoader::instance().GetAssetBundleSprite(
                flags[static_cast<std::size_t>(Item)], false))
            flag->set_sprite(std::move(*sprite));
    }
    auto& game_data = core::GameData::instance();
    if (auto language = language_of_option(Item))
        game_data.m_ClientSaveData().GameSystemLanguage = *language;
    if (!game_data.Game_Info_Save())
        log_warning("language choice: the settings could not be saved");
}

} // namespace holdem::present
