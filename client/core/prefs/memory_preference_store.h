#pragma once

#include "client/core/prefs/preference_store.h"

#include <map>

namespace holdem::core {

// A store that lives only in memory: for tests and for runs without a config folder.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::optional<std::string> get(std::string_view key) const override {
        auto found = m_values.find(key);
        if (found == m_values.end())
            return std::nullopt;
        return found->second;
    }
    void set(std::string_view key, std::string_view value) override { m_values[std::string(key)] = value; }
    void remove(std::string_view key) override {
        auto found = m_values.find(key);
        if (found != m_values.end())
            m_values.erase(found);
    }
    bool save() override { return true; }

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace holdem::core
