#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace holdem::core {

// The device's key-value store of strings ("ClientSaveData", "ID", ...).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<std::string> get(std::string_view key) const = 0;
    virtual bool has(std::string_view key) const { return get(key).has_value(); }
    virtual void set(std::string_view key, std::string_view value) = 0;
    virtual void remove(std::string_view key) = 0;
    // Writes pending changes to lasting storage; false (and logged) when that failed.
    virtual bool save() = 0;
};

} // namespace holdem::core
