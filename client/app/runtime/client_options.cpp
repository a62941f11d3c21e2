#include "client/app/runtime/client_options.h"

#include "client/platform/prefs/json_file_preference_store.h"

#include <iostream>

namespace holdem::app {

std::optional<std::string> option_value(const std::vector<std::string>& arguments, std::string_view name) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == name && i + 1 < arguments.size())
            return arguments[i + 1];
        if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
            return std::string(argument.substr(name.size() + 1));
    }
    return std::nullopt;
}

bool has_flag(const std::vector<std::string>& arguments, std::string_view name) {
    for (const auto& argument : arguments)
        if (argument == name)
            return true;
    return false;
}

ClientOptions client_options_from(const std::vector<std::string>& arguments) {
    ClientOptions options;
    options.assets_root = option_value(arguments, "--assets").value_or(HOLDEM_ASSETS_DIR);
    options.config_folder =
        option_value(arguments, "--config-dir").value_or(platform::default_config_folder().string());
    options.identity_page_url = option_value(arguments, "--identity-page").value_or("");
    options.arguments = arguments;
    options.report = [](std::string_view line) { std::cout << "[client] " << line << std::endl; };
    return options;
}

} // namespace holdem::app
