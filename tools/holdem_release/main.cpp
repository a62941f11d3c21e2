// holdem-release: makes the files of a client release.
//   holdem-release keys SECRET_KEY_FILE              prints the public key for "release_public_key"
//   holdem-release pack FOLDER ARCHIVE.zip
//   holdem-release sign SECRET_KEY_FILE ARCHIVE.zip VERSION PLATFORM RELEASE_FOLDER
//   holdem-release root ROOT VERSION FOLDER          a new install root with FOLDER as VERSION
#include "tools/holdem_release/release_commands.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: holdem-release keys SECRET_KEY_FILE\n"
    "       holdem-release pack FOLDER ARCHIVE.zip\n"
    "       holdem-release sign SECRET_KEY_FILE ARCHIVE.zip VERSION PLATFORM RELEASE_FOLDER\n"
    "       holdem-release root ROOT VERSION FOLDER\n";

std::optional<std::string> run(const std::vector<std::string>& a) {
    using namespace holdem::release;
    if (a.size() == 2 && a[0] == "keys") {
        std::string public_key;
        auto failed = make_keys(a[1], public_key);
        if (!failed)
            std::cout << public_key << '\n';
        return failed;
    }
    if (a.size() == 3 && a[0] == "pack")
        return pack(a[1], a[2]);
    if (a.size() == 6 && a[0] == "sign")
        return sign(a[1], a[2], a[3], a[4], a[5]);
    if (a.size() == 4 && a[0] == "root")
        return lay_out_root(a[1], a[2], a[3]);
    std::cerr << usage;
    return std::string("unknown command");
}

} // namespace

int main(int argc, char** argv) {
    if (auto failed = run(std::vector<std::string>(argv + 1, argv + argc))) {
        std::cerr << "holdem-release: " << *failed << '\n';
        return 1;
    }
    return 0;
}
