#pragma once

// The headless program's "--autoplay": it signs in, joins a table through the lobby and plays
// hands by itself through the player's own controls.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace holdem::app {

// What the autoplay does once signed in. A mode picks the kind of table and how a run ends.
enum class AutoplayMode { Cash };

struct AutoplayOptions {
    AutoplayMode mode = AutoplayMode::Cash;
    // Hands to play before leaving; 0 plays until stopped.
    int hands = 0;
    // The table joined: 6 seats from the buy-in list, 9 from the room list.
    int seats = 6;
    std::uint64_t seed = 0;
    // The frame loop's time scale: animations and the client's own waits run this much faster.
    double time_scale = 1.0;
    // One JSON line per hand goes here; empty: standard output.
    std::string report_file;
};

struct AutoplayOptionsResult {
    // Empty when "--autoplay" is absent or an option is refused (then `error` says which).
    std::optional<AutoplayOptions> options;
    std::string error;
};

// "--autoplay[=MODE]", "--hands N", "--seats 6|9", "--autoplay-seed N", "--time-scale X",
// "--report FILE". Without "--autoplay-seed" the seed is `fresh_seed`.
AutoplayOptionsResult autoplay_options_from(const std::vector<std::string>& arguments,
                                            std::uint64_t fresh_seed);

} // namespace holdem::app
