#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

inline constexpr std::string_view default_web_base = "http://127.0.0.1:8080/RevevuVav/";
inline constexpr std::string_view default_realtime_url =
    "ws://127.0.0.1:10715/socket.io/?EIO=4&transport=websocket";
inline constexpr std::string_view realtime_path = "socket.io/?EIO=4&transport=websocket";

// Whether unencrypted http:// and ws:// may reach a host other than this machine. Passwords and
// session tokens travel over these connections, so the default refuses.
enum class PlainTransport { LoopbackOnly, AnyHost };

enum class DeveloperTools { Off, On };

// Where the client's servers are, from the client config file and the command line.
struct EndpointSettings {
    std::string web_base{default_web_base};
    std::string realtime_url{default_realtime_url};
    PlainTransport plain_transport = PlainTransport::LoopbackOnly;

    // Developer aids: the test component and the address look-up control run only when On.
    DeveloperTools developer_tools = DeveloperTools::Off;
    std::string test_web_base{default_web_base};
    std::string lookup_host = "localhost";

    // Self-update (config file only): where releases are fetched, and the hex Ed25519 key their
    // manifests must be signed with. Either empty: the client never updates itself.
    std::string update_host;
    std::string release_public_key;
};

// Why the settings were refused.
struct EndpointError {
    std::string message;
};

// The settings after the scheme rule, with the warnings to log once at start.
struct CheckedEndpoints {
    EndpointSettings settings;
    std::vector<std::string> warnings;
};

struct EndpointsOrError {
    std::optional<CheckedEndpoints> value;
    std::optional<EndpointError> error;
    explicit operator bool() const { return value.has_value(); }
};

// Reads the settings: defaults, then the config file's JSON object (members "web_api",
// "realtime", "allow_plain_remote", "developer_tools", "test_web_api", "lookup_host", "update_host",
// "release_public_key"; an empty or absent text means no file), then command-line options ("--web-api=URL",
// "--realtime=URL",
// "--allow-plain-remote", "--developer-tools"; other arguments are left to their owners). Then
// applies the scheme rule: the web API takes http or https, the realtime server ws or wss;
// plain schemes to a non-loopback host are refused unless allowed, and then warned about.
EndpointsOrError load_endpoints(std::string_view config_text, const std::vector<std::string>& arguments);

// Both the web API and the realtime server are on this machine (loopback hosts).
bool servers_on_this_machine(const EndpointSettings& settings);

// The scheme rule alone, for settings built in code.
EndpointsOrError check_endpoints(EndpointSettings settings);

} // namespace holdem::core
