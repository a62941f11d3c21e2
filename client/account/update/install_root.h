#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace holdem::account {

// A folder of ours that holds every installed version of the client:
//   versions/VERSION/   one unpacked release each, the program at its top
//   current             symbolic link to the running version's folder
//   previous            symbolic link to the version before it (for `--rollback`)
// Links are switched by renaming a new link over the old one, so a reader always sees either
// version whole. Changes happen under an exclusive lock on the root folder.
class InstallRoot {
public:
    static constexpr std::string_view program_name = "holdem-client";

    // The root the program at `program` runs from: it lies in ROOT/versions/VERSION/ and
    // ROOT/current is a link. Nothing when the program runs from anywhere else.
    static std::optional<InstallRoot> of_program(const std::filesystem::path& program);
    // A folder of this shape, as the release tool lays it out.
    static std::optional<InstallRoot> at(const std::filesystem::path& root);

    const std::filesystem::path& folder() const { return m_root; }
    std::filesystem::path current_program() const { return m_root / "current" / program_name; }

    // Unpacks the archive as versions/VERSION and makes it current; the version current until now
    // becomes previous. The root is unchanged when the archive is refused. Nothing: installed.
    std::optional<std::string> install(const std::string& version, const std::filesystem::path& archive);
    // Makes previous current and current previous.
    std::optional<std::string> rollback();

private:
    explicit InstallRoot(std::filesystem::path root) : m_root(std::move(root)) {}

    std::filesystem::path m_root;
};

} // namespace holdem::account
