/*
 * Checks which release manifests check_release accepts and how version_newer orders version texts.
 * A case builds a manifest, signs it with a key pair made for that test, and hands over the text,
 * the signature, the public key in hex and the expectation. The result is a variant:
 * ReleaseManifest when accepted, ReleaseRefused when not. The refusal cases start from one
 * accepted baseline and change a single input, so a failing row points at the rule it covers.
 */
#include "client/account/update/release_check.h"
#include "tests/account_update/release_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace holdem::account {
namespace {

using testing::ReleaseKeys;

// In order: the platform, the server's version, the running version. The default manifest matches
// the first two and is newer than the third.
const ReleaseExpectation expected{"linux", "1.1.0", "1.0.0"};

// The defaults give a manifest that is accepted once signed. Its size and digest are well formed
// but describe no archive, because check_release gets just the text.
std::string manifest_text(std::string version = "1.1.0", std::string platform = "linux",
                          std::string file = "holdem-client-1.1.0.zip") {
    return nlohmann::json{{"version", version},
                          {"platform", platform},
                          {"file", file},
                          {"size", 1234},
                          {"sha256", std::string(64, 'a')}}
        .dump();
}

TEST(ReleaseCheck, AcceptsOnlyASignedManifestForThisPlatformAndTheServersNewerVersion) {
    const ReleaseKeys keys;
    // A valid pair of its own, so its signatures have the right form and fail just because they
    // belong to another key.
    const ReleaseKeys stranger;
    struct Case {
        const char* what;
        std::string manifest;
        // A function of the manifest, so a row signs its own text without repeating it.
        std::function<std::string(const std::string&)> signature;
        std::string key;
        bool accepted;
    };
    // The returned lambda keeps a reference to the pair, so the pairs must outlive the table; both
    // are declared before it.
    auto signed_by = [](const ReleaseKeys& k) { return [&k](const std::string& m) { return k.sign(m); }; };
    // The malformed key keeps its 64 characters but begins with "zz", which is not hex. The short
    // signature drops one byte, leaving 63 of 64. The last three rows carry a correct signature,
    // so they are refused for their content alone.
    const std::vector<Case> cases{
        {"good", manifest_text(), signed_by(keys), keys.public_hex(), true},
        {"no key set", manifest_text(), signed_by(keys), "", false},
        {"malformed key", manifest_text(), signed_by(keys), "zz" + keys.public_hex().substr(2), false},
        {"another key", manifest_text(), signed_by(stranger), keys.public_hex(), false},
        {"signature of other bytes", manifest_text(),
         [&keys](const std::string& m) { return keys.sign(m + " "); }, keys.public_hex(), false},
        {"short signature", manifest_text(), [&keys](const std::string& m) { return keys.sign(m).substr(1); },
         keys.public_hex(), false},
        {"empty signature", manifest_text(), [](const std::string&) { return std::string(); },
         keys.public_hex(), false},
        {"wrong platform", manifest_text("1.1.0", "windows"), signed_by(keys), keys.public_hex(), false},
        {"not the server's version", manifest_text("1.2.0"), signed_by(keys), keys.public_hex(), false},
        {"downgrade", manifest_text("0.9.0"), signed_by(keys), keys.public_hex(), false},
        {"file name with a folder", manifest_text("1.1.0", "linux", "../x.zip"), signed_by(keys),
         keys.public_hex(), false},
        {"signed but not JSON", "not json", signed_by(keys), keys.public_hex(), false},
        {"signed but a member missing", R"({"version":"1.1.0","platform":"linux","file":"a.zip"})",
         signed_by(keys), keys.public_hex(), false},
        {"signed but a negative size",
         R"({"version":"1.1.0","platform":"linux","file":"a.zip","size":-1,"sha256":")" +
             std::string(64, 'a') + "\"}",
         signed_by(keys), keys.public_hex(), false},
    };
    for (const Case& c : cases) {
        const auto checked = check_release(c.manifest, c.signature(c.manifest), c.key, expected);
        EXPECT_EQ(std::holds_alternative<ReleaseManifest>(checked), c.accepted) << c.what;
    }
}

TEST(ReleaseCheck, RunningVersionEqualToTheReleaseIsNotAnUpdate) {
    const ReleaseKeys keys;
    const auto manifest = manifest_text();
    // The manifest is correctly signed and matches the server's version; the refusal comes from
    // the running version being 1.1.0 too.
    const auto checked =
        check_release(manifest, keys.sign(manifest), keys.public_hex(), {"linux", "1.1.0", "1.1.0"});
    EXPECT_TRUE(std::holds_alternative<ReleaseRefused>(checked));
}

TEST(ReleaseCheck, AcceptedManifestCarriesItsMembers) {
    const ReleaseKeys keys;
    const auto manifest = manifest_text();
    const auto checked = check_release(manifest, keys.sign(manifest), keys.public_hex(), expected);
    // Has to stop the test here, since std::get throws when the variant holds the refusal.
    ASSERT_TRUE(std::holds_alternative<ReleaseManifest>(checked));
    const auto& release = std::get<ReleaseManifest>(checked);
    EXPECT_EQ(release.file, "holdem-client-1.1.0.zip");
    EXPECT_EQ(release.size, 1234u);
}

TEST(VersionNewer, ComparesDottedNumbersPartByPart) {
    struct Case {
        const char* candidate;
        const char* running;
        bool newer;
    };
    for (const Case& c : std::vector<Case>{{"1.0.1", "1.0.0", true},
                                           {"1.0.10", "1.0.9", true},
                                           {"1.0", "1.0.0", false},
                                           {"1.0.0.1", "1.0.0", true},
                                           {"1.0.0", "1.0.0", false},
                                           {"0.9.9", "1.0.0", false},
                                           {"1.0.x", "1.0.0", false},
                                           {"", "1.0.0", false},
                                           {"1..0", "1.0", false},
                                           {"2.0.0", "beta", false}})
        EXPECT_EQ(version_newer(c.candidate, c.running), c.newer) << c.candidate << " vs " << c.running;
}

} // namespace
} // namespace holdem::account
