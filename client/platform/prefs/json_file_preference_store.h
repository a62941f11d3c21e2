#pragma once

#include "client/core/prefs/preference_store.h"

#include <filesystem>
#include <map>

namespace holdem::platform {

// "$XDG_CONFIG_HOME/holdem" or "$HOME/.config/holdem"; the working folder when neither is set.
std::filesystem::path default_config_folder();

// Preferences kept as one JSON object of strings in a file. Every change is written through by
// writing a temporary file beside it and renaming it over the old one, so a crash mid-save leaves
// the previous file whole. A file that cannot be read or is not a JSON object of strings is
// logged, moved aside (to "<name>.corrupt", numbered when taken) and the store starts empty.
class JsonFilePreferenceStore final : public core::PreferenceStore {
public:
    explicit JsonFilePreferenceStore(std::filesystem::path file);

    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string_view value) override;
    void remove(std::string_view key) override;
    bool save() override;

    const std::filesystem::path& file() const { return m_file; }

private:
    void load();
    void keep_aside(std::string_view reason);

    std::filesystem::path m_file;
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace holdem::platform
