#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace holdem::account {

// What a release manifest announces for one platform's file.
struct ReleaseManifest {
    std::string version;
    std::string platform;
    std::string file;
    std::uint64_t size = 0;
    std::string sha256; // lower-case hex
};

// What the running client accepts: its own platform, the version the server named, and only a
// version newer than the one running.
struct ReleaseExpectation {
    std::string platform;
    std::string server_version;
    std::string running_version;
};

struct ReleaseRefused {
    std::string reason;
};

using ReleaseCheck = std::variant<ReleaseManifest, ReleaseRefused>;

// The signature is checked over the manifest's exact bytes before any of them is parsed; an empty
// or malformed key refuses every release.
ReleaseCheck check_release(std::string_view manifest_bytes, std::string_view signature,
                           std::string_view public_key_hex, const ReleaseExpectation& expected);

// Dotted decimal versions ("1.2.10" > "1.2.9"); false when either is not of that form.
bool version_newer(std::string_view candidate, std::string_view running);

} // namespace holdem::account
