/*
 * Runs the client's start-up from the command line and turns its outcome into an exit code. The
 * order matters: the log is installed first so that refused settings and warnings reach it, then
 * the endpoints are loaded and handed to Server, and only then does the start-up run. The
 * preference store lives on this function's stack, so it exists only for the length of the run.
 */
#include "client/platform/startup/headless_client.h"

#include "client/core/config/endpoints.h"
#include "client/core/session/game_data.h"
#include "client/core/session/server.h"
#include "client/core/startup/developer_log.h"
#include "client/core/startup/headless_startup.h"
#include "client/platform/device/system_info.h"
#include "client/platform/prefs/json_file_preference_store.h"
#include "common/log.h"

#include <fstream>
#include <sstream>

namespace holdem::platform {

namespace {

// The first match wins. The "=" belongs to the prefix, so "--log" does not pick up
// "--log-level=debug". An argument such as "--prefs=" gives an empty string, not nullopt, so the
// caller's default is not used.
std::optional<std::string> option(const std::vector<std::string>& arguments, std::string_view name) {
    const std::string prefix = std::string(name) + "=";
    for (const auto& argument : arguments)
        if (argument.starts_with(prefix))
            return argument.substr(prefix.size());
    return std::nullopt;
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int run_headless_client(const std::vector<std::string>& arguments, const std::filesystem::path& assets_root,
                        core::StartupHooks hooks, std::ostream& out) {
    const auto folder = default_config_folder();
    const std::filesystem::path log_file =
        option(arguments, "--log").value_or((folder / "developer.log").string());
    core::install_developer_log(log_file,
                                core::log_level_from_name(option(arguments, "--log-level").value_or("info")),
                                core::LogEcho::StandardError);

    const std::filesystem::path config_file =
        option(arguments, "--config").value_or((folder / "client.json").string());
    std::error_code error;
    // A missing config file counts as empty text, so load_endpoints still runs with the
    // command-line arguments.
    const std::string config_text = std::filesystem::exists(config_file, error) ? read_file(config_file) : "";
    auto endpoints = core::load_endpoints(config_text, arguments);
    if (!endpoints) {
        out << "settings refused: " << endpoints.error->message << '\n';
        log_error(endpoints.error->message);
        return 2;
    }
    for (const auto& warning : endpoints.value->warnings)
        log_warning(warning);
    core::Server::configure(endpoints.value->settings);
    out << "web API " << endpoints.value->settings.web_base << '\n';
    out << "realtime " << endpoints.value->settings.realtime_url << '\n';

    JsonFilePreferenceStore preferences(
        option(arguments, "--prefs").value_or((folder / "preferences.json").string()));
    core::HeadlessStartupOptions options;
    options.assets_root = assets_root;
    options.preferences = &preferences;
    options.device_locale = device_language();
    options.hooks = std::move(hooks);
    // The lambda holds `out` by reference, so it must not be called after this function's caller
    // has let the stream go.
    options.print = [&out](std::string_view line) { out << line << '\n'; };
    auto& data = core::GameData::instance();
    auto result = core::run_headless_startup(data, options);
    // GameData is reached through a static accessor and is not owned here, while `preferences` is
    // a local; this call has to come before that local is destroyed.
    data.detach_settings();
    return result.reached_login ? 0 : 1;
}

} // namespace holdem::platform
