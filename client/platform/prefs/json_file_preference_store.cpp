/*
 * Keeps string preferences in a map that is filled from a JSON file once, in the constructor, and
 * answers reads from memory alone. A change alters the map first and then rewrites the whole file
 * through save(). Loading takes all entries or none, and keep_aside() tries to rename an unusable
 * file before a later save can replace it. Nothing here takes a lock, so threads sharing one store
 * must take turns.
 */
#include "client/platform/prefs/json_file_preference_store.h"

#include "common/json_text.h"
#include "common/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace holdem::platform {

namespace fs = std::filesystem;

fs::path default_config_folder() {
    // A relative XDG_CONFIG_HOME is passed over as if unset, and the search goes on to HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "holdem";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "holdem";
    return fs::current_path() / "holdem-config";
}

JsonFilePreferenceStore::JsonFilePreferenceStore(fs::path file) : m_file(std::move(file)) {
    load();
}

void JsonFilePreferenceStore::load() {
    std::error_code error;
    if (!fs::exists(m_file, error))
        return;
    std::ifstream in(m_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        keep_aside("cannot be read");
        return;
    }
    // With exceptions turned off, broken text gives a discarded value, which is not an object. An
    // empty file ends up here too.
    Json parsed = Json::parse(text.str(), nullptr, false);
    if (!parsed.is_object()) {
        keep_aside("is not a JSON object");
        return;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string()) {
            // Entries ahead of the bad one are already in the map; dropping them keeps a half-read
            // file from passing as the user's settings.
            m_values.clear();
            keep_aside("holds a value that is not text under \"" + key + "\"");
            return;
        }
        m_values[key] = value.get<std::string>();
    }
}

void JsonFilePreferenceStore::keep_aside(std::string_view reason) {
    fs::path aside = m_file;
    aside += ".corrupt";
    std::error_code error;
    // Tries ".corrupt", then ".corrupt.1" and so on; ".corrupt.99" is taken without checking
    // whether it exists.
    for (int n = 1; fs::exists(aside, error) && n < 100; ++n) {
        aside = m_file;
        aside += ".corrupt." + std::to_string(n);
    }
    fs::rename(m_file, aside, error);
    if (error) {
        log_error("Preferences " + m_file.string() + " " + std::string(reason) +
                  "; could not be moved aside (" + error.message() + "); defaults loaded");
        return;
    }
    log_error("Preferences " + m_file.string() + " " + std::string(reason) + "; kept as " + aside.string() +
              ", defaults loaded");
}

std::optional<std::string> JsonFilePreferenceStore::get(std::string_view key) const {
    auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void JsonFilePreferenceStore::set(std::string_view key, std::string_view value) {
    m_values[std::string(key)] = value;
    // If this save fails, the new value still stays in memory, and the next save writes the full
    // map again.
    save();
}

void JsonFilePreferenceStore::remove(std::string_view key) {
    auto found = m_values.find(key);
    if (found == m_values.end())
        return;
    m_values.erase(found);
    save();
}

bool JsonFilePreferenceStore::save() {
    Json object = Json::object();
    for (const auto& [key, value] : m_values)
        object[key] = value;
    const std::string text = object.dump(2);

    std::error_code error;
    fs::create_directories(m_file.parent_path(), error);
    fs::path temporary = m_file;
    temporary += ".tmp";
    // The file holds the remembered login ID: readable by its owner only.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    // write() may take only part of the text, so the loop goes on from the count written so far
    // and repeats a call interrupted by a signal.
    for (std::size_t written = 0; ok && written < text.size();) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += ok ? static_cast<std::size_t>(n) : 0;
    }
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (ok) {
        fs::rename(temporary, m_file, error);
        ok = !error;
    }
    if (!ok) {
        log_error("Preferences could not be saved to " + m_file.string() + ": " + std::strerror(errno));
        fs::remove(temporary, error);
    }
    return ok;
}

} // namespace holdem::platform
