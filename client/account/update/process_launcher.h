#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace holdem::account {

// Starting another program, the platform's way. Linux replaces the running process (same process
// id); a Windows or Android adapter would start the updater tool or the package installer.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Nothing: the new program runs (a real launcher never returns then); otherwise why it could not
    // be started.
    virtual std::optional<std::string> replace_process(const std::filesystem::path& program,
                                                       const std::vector<std::string>& arguments) = 0;
};

// execv(2): the new program keeps this process, its id and its open descriptors marked to stay.
class ExecLauncher final : public ProcessLauncher {
public:
    std::optional<std::string> replace_process(const std::filesystem::path& program,
                                               const std::vector<std::string>& arguments) override;
};

} // namespace holdem::account
