/*
 * Looks options up by name in the argument list, builds the help text and fills the client's
 * start-up options. There is no single parsing pass: each lookup scans the whole list for its own
 * name, so the order of different options does not matter and an unknown argument is passed over
 * here. The full list is also stored in the options, and the runtime reads its endpoint overrides
 * from it later.
 */
#include "client/app/runtime/client_options.h"

#include "client/core/config/endpoints.h"
#include "client/platform/prefs/json_file_preference_store.h"

#include <iostream>

namespace holdem::app {

// The first match wins, so a repeated option keeps its earliest value. With "--seats=9" and the
// name "--seats", the character at index 7 is '=' and the value starts at index 8, giving "9".
// "--name=" gives an empty string rather than nothing, so a caller's value_or default does not
// replace it.
std::optional<std::string> option_value(const std::vector<std::string>& arguments, std::string_view name) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // A bare name in last place has no value to take; it fails the test below as well, and the
        // result stays nothing.
        if (argument == name && i + 1 < arguments.size())
            return arguments[i + 1];
        // The size test must come before the index, which would otherwise read past the end when
        // the argument is just the name. Asking for '=' right after the name keeps a longer option
        // apart: "--config-dir=x" does not answer to "--config".
        if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
            return std::string(argument.substr(name.size() + 1));
    }
    return std::nullopt;
}

// Matches the whole argument only, so "--stay=1" does not set "--stay".
bool has_flag(const std::vector<std::string>& arguments, std::string_view name) {
    for (const auto& argument : arguments)
        if (argument == name)
            return true;
    return false;
}

// Text is added in the order it is printed, through two helpers that write into the same string.
// Defaults taken from constants or functions follow their source, while those typed into a
// description must be changed by hand.
std::string usage_text() {
    std::string text =
        "usage: holdem-client [OPTION]...\n"
        "The Hold'em client: a window when a display is found, otherwise a headless sign-in.\n";
    const auto heading = [&text](std::string_view title) { text += "\n" + std::string(title) + "\n"; };
    const auto option = [&text](std::string_view name, std::string_view what) {
        // Descriptions line up after 25 characters of name: "--help" has 6 and gets 19 spaces.
        // "--customer-service-page=URL" has 27, so it gets a single space and its description
        // starts further right.
        constexpr std::size_t column = 25;
        text += "  " + std::string(name) + std::string(name.size() < column ? column - name.size() : 1, ' ') +
                std::string(what) + "\n";
    };
    heading("Servers (also \"web_api\", \"realtime\", \"allow_plain_remote\" in client.json):");
    option("--web-api=URL", "web API base (default " + std::string(core::default_web_base) + ")");
    option("--realtime=URL", "game server (default " + std::string(core::default_realtime_url) + ")");
    option("--allow-plain-remote", "allow http:// and ws:// to another machine (passwords travel in clear)");
    heading("Files:");
    option("--assets=DIR", "pictures, scenes and texts (default " HOLDEM_ASSETS_DIR ")");
    // Asks the same function that client_options_from falls back on, so the folder shown is the
    // one used.
    option("--config-dir=DIR", "settings, client.json and client.log (default " +
                                   platform::default_config_folder().string() + ")");
    option("--identity-page=URL", "the operator's identity-verification page");
    option("--customer-service-page=URL", "the operator's customer-service page");
    option("--deposit-page=URL", "the operator's deposit page");
    heading("Developers:");
    option("--developer-tools", "the on-screen debug log and the developer controls (also in client.json)");
    heading("Without a window:");
    option("--headless", "sign in with a demo account and stop in the lobby");
    option("--demo-seed=FILE", "the server's seed file holding the demo accounts (needed without --control)");
    option("--login=EMAIL", "which demo account (default: the first)");
    option("--character=N", "a new player's character (0 to 11), chosen in its panel after the sign-in");
    option("--nickname=NAME", "a new player's nickname, typed into its panel after the sign-in");
    option("--stay", "stay in the lobby until the session ends or 30 s have passed");
    option("--control",
           "no sign-in of its own: driven by line commands on standard input (docs/test-kit.md)");
    option("--record=FILE", "write the conversation with the servers to FILE at the end (docs/test-kit.md)");
    option("--accept-update", "a refused version updates itself without asking (\"update_host\" and "
                              "\"release_public_key\" in client.json, an install root)");
    heading("Install root:");
    option("--rollback", "switch the install root back to the version before the current one");
    // The defaults in this group are typed by hand and must stay in step with AutoplayOptions: 0
    // hands, 6 seats, time scale 1.
    heading("Autoplay (with --headless; docs/test-kit.md):");
    option("--autoplay[=MODE]", "sign in, join a table and play hands by the player's controls (MODE: cash)");
    option("--hands=N", "leave after N hands dealt in and exit 0 once the money checks (default 0: no end)");
    option("--seats=6|9",
           "the 6-seat table from the buy-in list, or a 9-seat room from the room list (default 6)");
    option("--autoplay-seed=N", "the decisions' WELL512 seed (default: a fresh one, printed)");
    option("--time-scale=X", "animations and the client's waits X times faster, 1 to 20 (default 1)");
    option("--report=FILE", "the JSON line of each hand to FILE (default: standard output)");
    heading("Pictures:");
    option("--screenshot SCENE FILE", "draw SCENE offscreen into the PNG FILE and exit");
    option("--scenario=FILE", "steps to run before the picture (JSON)");
    option("--layout=LAYOUT", "horizontal or vertical (default: from the scene name)");
    // The blank line sets "--help" apart from the group above, as it has no heading of its own.
    text += "\n";
    option("--help", "this text");
    return text;
}

// Covers the folders, the operator's pages and the report line; the remaining options are left for
// other readers of the argument list.
ClientOptions client_options_from(const std::vector<std::string>& arguments) {
    ClientOptions options;
    options.assets_root = option_value(arguments, "--assets").value_or(HOLDEM_ASSETS_DIR);
    options.config_folder =
        option_value(arguments, "--config-dir").value_or(platform::default_config_folder().string());
    options.identity_page_url = option_value(arguments, "--identity-page").value_or("");
    options.customer_service_url = option_value(arguments, "--customer-service-page").value_or("");
    options.deposit_url = option_value(arguments, "--deposit-page").value_or("");
    options.arguments = arguments;
    // std::endl flushes each line, so a program reading the output through a pipe sees a step as
    // soon as it is reported.
    options.report = [](std::string_view line) { std::cout << "[client] " << line << std::endl; };
    return options;
}

} // namespace holdem::app
