/*
 * Replaces the running process through execv, with the program's own path as argument zero ahead
 * of the caller's arguments; control comes back only when that failed.
 */
#include "client/account/update/process_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace holdem::account {

std::optional<std::string> ExecLauncher::replace_process(const std::filesystem::path& program,
                                                         const std::vector<std::string>& arguments) {
    // execv takes pointers to writable, null-terminated strings, so these copies have to live
    // until the call.
    std::vector<std::string> owned;
    owned.reserve(arguments.size() + 1);
    owned.push_back(program.string());
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(owned.front().c_str(), argv.data());
    return "cannot start " + program.string() + ": " + std::strerror(errno);
}

} // namespace holdem::account
