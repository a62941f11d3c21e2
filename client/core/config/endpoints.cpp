/*
 * Builds the client's server addresses in layers, each overriding the one before: built-in
 * defaults, the config file's JSON, then command-line options. The merged settings go through
 * check_endpoints, where check_url both judges an address and completes it in place, so the
 * settings returned can differ from the text given. The first refusal ends the work with an error,
 * while warnings about permitted plain transport gather in the result.
 */
#include "client/core/config/endpoints.h"

#include "client/core/config/url.h"
#include "common/json_text.h"

namespace holdem::core {

namespace {

EndpointsOrError refused(std::string message) {
    return {std::nullopt, EndpointError{std::move(message)}};
}

enum class Channel { Web, Realtime };

// Checks one URL; returns an error text, or nothing with a warning appended when plain
// transport to a remote host is allowed.
std::optional<std::string> check_url(std::string_view what, std::string& url, Channel channel,
                                     PlainTransport plain, std::vector<std::string>& warnings) {
    auto parts = parse_url(url);
    if (!parts)
        return std::string(what) + " is not an absolute URL: " + url;
    const bool web = channel == Channel::Web;
    const std::string secure = web ? "https" : "wss";
    const std::string unencrypted = web ? "http" : "ws";
    if (parts->scheme != secure && parts->scheme != unencrypted)
        return std::string(what) + " must use " + secure + ":// or " + unencrypted + "://: " + url;

    if (web && url.back() != '/')
        url += '/';
    if (!web && parts->rest.empty())
        url += '/';
    if (!web && (parts->rest.empty() || parts->rest == "/"))
        url += realtime_path;

    // Loopback traffic does not leave the machine, so it needs neither permission nor a warning.
    if (parts->scheme == secure || is_loopback_host(parts->host))
        return std::nullopt;
    if (plain == PlainTransport::LoopbackOnly)
        return std::string(what) + " refused: unencrypted " + unencrypted + ":// to " + parts->host +
               " would send passwords and session tokens in clear; use " + secure +
               ":// or allow plain transport explicitly";
    warnings.push_back(std::string(what) + " uses unencrypted " + unencrypted + ":// to " + parts->host +
                       ": passwords and session tokens travel in clear");
    return std::nullopt;
}

// The '=' must directly follow the name, so "--web-api-x=1" does not match "--web-api".
// "--web-api=" does match, with an empty value that replaces the address and is then refused by
// check_url.
std::optional<std::string> option_value(std::string_view argument, std::string_view name) {
    if (argument.size() <= name.size() || argument.substr(0, name.size()) != name ||
        argument[name.size()] != '=')
        return std::nullopt;
    return std::string(argument.substr(name.size() + 1));
}

} // namespace

// An address that does not parse counts as not being on this machine.
bool servers_on_this_machine(const EndpointSettings& settings) {
    const auto web = parse_url(settings.web_base);
    const auto realtime = parse_url(settings.realtime_url);
    return web && realtime && is_loopback_host(web->host) && is_loopback_host(realtime->host);
}

EndpointsOrError check_endpoints(EndpointSettings settings) {
    CheckedEndpoints checked;
    if (auto error = check_url("web API address", settings.web_base, Channel::Web, settings.plain_transport,
                               checked.warnings))
        return refused(*error);
    if (auto error = check_url("realtime address", settings.realtime_url, Channel::Realtime,
                               settings.plain_transport, checked.warnings))
        return refused(*error);
    // With the tools off, a bad test address does not stop the client, and the address is returned
    // exactly as it was given.
    if (settings.developer_tools == DeveloperTools::On) {
        if (auto error = check_url("developer test address", settings.test_web_base, Channel::Web,
                                   settings.plain_transport, checked.warnings))
            return refused(*error);
    }
    checked.settings = std::move(settings);
    return {std::move(checked), std::nullopt};
}

EndpointsOrError load_endpoints(std::string_view config_text, const std::vector<std::string>& arguments) {
    EndpointSettings settings;
    if (!config_text.empty()) {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object, so bad syntax and a wrong top-level type end in the same refusal.
        Json config = Json::parse(config_text, nullptr, false);
        if (!config.is_object())
            return refused("client config file is not a JSON object");
        // A member that is not a string leaves the default in place instead of failing the load.
        auto text_member = [&](std::string_view name, std::string& target) {
            const Json& value = json_member(config, name);
            if (value.is_string())
                target = value.get<std::string>();
        };
        text_member("web_api", settings.web_base);
        text_member("realtime", settings.realtime_url);
        text_member("test_web_api", settings.test_web_base);
        text_member("lookup_host", settings.lookup_host);
        text_member("update_host", settings.update_host);
        text_member("release_public_key", settings.release_public_key);
        // Both flags only switch on: false keeps the default, and no command-line option takes
        // back what the file enabled.
        if (json_bool(config, "allow_plain_remote"))
            settings.plain_transport = PlainTransport::AnyHost;
        if (json_bool(config, "developer_tools"))
            settings.developer_tools = DeveloperTools::On;
    }
    // Options are applied after the file so that they win over it, and the last of a repeated
    // address option counts.
    for (const std::string& argument : arguments) {
        if (auto value = option_value(argument, "--web-api"))
            settings.web_base = *value;
        else if (auto realtime = option_value(argument, "--realtime"))
            settings.realtime_url = *realtime;
        else if (argument == "--allow-plain-remote")
            settings.plain_transport = PlainTransport::AnyHost;
        else if (argument == "--developer-tools")
            settings.developer_tools = DeveloperTools::On;
    }
    return check_endpoints(std::move(settings));
}

} // namespace holdem::core
