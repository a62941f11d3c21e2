/*
 * Decides whether a signed manifest describes a release this client may install. The checks run in
 * a fixed order, and the first that fails ends the call with its reason: key and signature, JSON
 * shape, platform, version, then file name, size and digest. Only a manifest that passed them all
 * is returned, so the caller can use its fields without testing them again. The helpers keep no
 * state.
 */
#include "client/account/update/release_check.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace holdem::account {
namespace {

// Splits "1.2.10" into 1, 2, 10. An empty part ("1..2", "1."), any other character or a part
// beyond 64 bits gives nothing.
std::optional<std::vector<std::uint64_t>> version_parts(std::string_view text) {
    std::vector<std::uint64_t> parts;
    for (;;) {
        std::uint64_t part = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part);
        if (error != std::errc() || end == text.data())
            return std::nullopt;
        parts.push_back(part);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty())
            return parts;
        if (text.front() != '.')
            return std::nullopt;
        text.remove_prefix(1);
    }
}

// The key comes as hex, two digits a byte, but the signature as raw bytes.
bool signature_holds(std::string_view message, std::string_view signature, std::string_view key_hex) {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
    std::size_t key_length = 0;
    if (key_hex.size() != 2 * key.size() ||
        sodium_hex2bin(key.data(), key.size(), key_hex.data(), key_hex.size(), nullptr, &key_length,
                       nullptr) != 0 ||
        key_length != key.size())
        return false;
    // The verify call takes no signature length and reads crypto_sign_BYTES bytes, so a shorter
    // one would be read past its end.
    if (signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       key.data()) == 0;
}

// The length 4 is given because the set contains a NUL, where a plain literal would end and lose
// the colon.
bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos;
}

bool is_lower_hex_digest(std::string_view text) {
    return text.size() == 2 * crypto_hash_sha256_BYTES &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

} // namespace

bool version_newer(std::string_view candidate, std::string_view running) {
    const auto newer = version_parts(candidate);
    const auto older = version_parts(running);
    // Vectors compare part by part, as numbers: 1.2.10 beats 1.2.9, and 1.2.0 beats 1.2 because a
    // longer list wins when the shorter is its beginning. Equal versions are not newer.
    return newer && older && *newer > *older;
}

ReleaseCheck check_release(std::string_view manifest_bytes, std::string_view signature,
                           std::string_view public_key_hex, const ReleaseExpectation& expected) {
    if (sodium_init() < 0)
        return ReleaseRefused{"libsodium did not start"};
    if (public_key_hex.empty())
        return ReleaseRefused{"no release key is set"};
    if (!signature_holds(manifest_bytes, signature, public_key_hex))
        return ReleaseRefused{"the manifest's signature does not hold"};

    // With exceptions switched off, broken text yields a discarded value, which is not an object
    // and is refused below.
    const auto json = nlohmann::json::parse(manifest_bytes, nullptr, false);
    if (!json.is_object())
        return ReleaseRefused{"the manifest is not a JSON object"};
    auto text = [&json](const char* name) -> std::optional<std::string> {
        const auto found = json.find(name);
        if (found == json.end() || !found->is_string())
            return std::nullopt;
        return found->get<std::string>();
    };
    const auto size = json.find("size");
    ReleaseManifest manifest;
    // is_number_unsigned turns away negative numbers, fractions and numbers in quotes, so the
    // conversion to 64 bits is exact.
    if (auto v = text("version"), p = text("platform"), f = text("file"), d = text("sha256");
        v && p && f && d && size != json.end() && size->is_number_unsigned()) {
        manifest = {*v, *p, *f, size->get<std::uint64_t>(), *d};
    } else {
        return ReleaseRefused{"the manifest lacks a member or has one of the wrong type"};
    }
    if (manifest.platform != expected.platform)
        return ReleaseRefused{"the release is for " + manifest.platform};
    // Compared as text, so "1.2" and "1.2.0" count as different here.
    if (manifest.version != expected.server_version)
        return ReleaseRefused{"the release is " + manifest.version + ", the server named " +
                              expected.server_version};
    if (!version_newer(manifest.version, expected.running_version))
        return ReleaseRefused{"the release " + manifest.version + " is not newer than " +
                              expected.running_version};
    // The updater joins this name to its download folder and to the host's address, so it must be
    // a single path step.
    if (!is_plain_file_name(manifest.file))
        return ReleaseRefused{"the release file name is not a plain name"};
    // The updater compares digests as text, so letter case matters.
    if (manifest.size == 0 || !is_lower_hex_digest(manifest.sha256))
        return ReleaseRefused{"the release's size or digest is malformed"};
    return manifest;
}

} // namespace holdem::account
