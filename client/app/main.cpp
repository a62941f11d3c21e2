/*
 * Picks one way to run the client from its arguments and environment: print usage, roll back an
 * installed release, run headless or open a window. The first matching check returns, so --help
 * wins over --rollback, and --headless over --screenshot. What is left over runs headless.
 */
#include "client/account/update/install_root.h"
#include "client/app/runtime/client_options.h"
#include "client/app/runtime/headless_client.h"
#include "client/app/window.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (holdem::app::has_flag(arguments, "--help") || holdem::app::has_flag(arguments, "-h")) {
        std::cout << holdem::app::usage_text();
        return 0;
    }
    if (holdem::app::has_flag(arguments, "--rollback")) {
        std::error_code error;
        auto root =
            holdem::account::InstallRoot::of_program(std::filesystem::read_symlink("/proc/self/exe", error));
        // A missing root becomes a failure message of its own, so root is set wherever it is used
        // below.
        auto failed = root ? root->rollback()
                           : std::optional<std::string>("this program does not run from an install root");
        if (failed) {
            std::cerr << "holdem-client: --rollback: " << *failed << std::endl;
            return 1;
        }
        std::cout << "Switched back to "
                  << std::filesystem::read_symlink(root->folder() / "current", error).string() << std::endl;
        return 0;
    }
    if (holdem::app::has_flag(arguments, "--headless"))
        return holdem::app::run_headless_client(arguments);
#ifdef HOLDEM_HAS_WINDOW
    // A variable that is set but empty counts as absent. QT_QPA_PLATFORM alone is enough, so an
    // offscreen platform can run without a display.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((display && *display) || (wayland && *wayland) || (platform && *platform) ||
        holdem::app::has_flag(arguments, "--screenshot"))
        return holdem::app::run_window_client(argc, argv, arguments);
    std::cout << "No display found: running headless." << std::endl;
#else
    std::cout << "This build has no window: running headless." << std::endl;
#endif
    return holdem::app::run_headless_client(arguments);
}
