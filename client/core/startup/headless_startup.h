#pragma once

#include "client/core/startup/init_script.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace holdem::core {

class PreferenceStore;
struct GameData;

struct HeadlessStartupOptions {
    std::filesystem::path assets_root;
    PreferenceStore* preferences = nullptr; // required
    std::string device_locale = "en_US";
    StartupHooks hooks;
    double frame_seconds = 1.0 / 60.0;
    int frame_limit = 600;
    // Told about every step and the scenes it passes through, as lines of text.
    std::function<void(std::string_view)> print;
};

struct HeadlessStartupResult {
    bool reached_login = false;
    std::string final_scene;
    int frames = 0;
    std::vector<std::string> lines;
};

// Runs the client's start-up flow without a window: a frame loop, the scene manager over the
// assets folder, the start-up scene and its controller, until the login scene is the active one
// (or the frame limit passes).
HeadlessStartupResult run_headless_startup(GameData& data, const HeadlessStartupOptions& options);

} // namespace holdem::core
