#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace holdem::app {

class FrontEnd;

// What `--screenshot SCENE FILE` was asked for.
struct ScreenshotRequest {
    std::string scene;
    std::string file;
    // "--scenario=FILE": steps run before the picture is taken.
    std::string scenario_file;
    // "--layout=horizontal|vertical"; otherwise the scene name's H_/V_ prefix, else vertical.
    std::string layout;
};

// Nothing when the arguments hold no "--screenshot SCENE FILE".
std::optional<ScreenshotRequest> screenshot_request(const std::vector<std::string>& arguments);

// Loads the scene, runs the scenario, renders a few frames and writes the window to a PNG.
// Returns the program's exit code.
int take_screenshot(FrontEnd& front, const ScreenshotRequest& request);

// A scenario is a JSON array of steps, run in order:
//   {"frames": N}                 N frames of 1/60 s
//   {"seconds": S}                frames of 1/60 s until S seconds have passed
//   {"click": "Name"}             a click on the first node of that name in the loaded scenes
//   {"text": "Name", "value": "..."}   the text of that node's text field
//   {"toggle": "Name", "on": true}     that node's toggle
//   {"event": "RoomsInfo", "payload": {...}}   the realtime server sends that event now
//   {"web": "Lobby/X.php", "answer": {...}}    from now on, calls to that endpoint get that answer
//                                              (a string answer is sent as it is)
//   {"data": {"Attendance": 1, ...}}   session fields as a sign-in would have set them (the player's
//                                      texts, level, experience, counters and the attendance state)
// Unknown steps are logged and skipped; false when a step names a node that is not there or an
// event finds no realtime connection.
bool run_scenario(FrontEnd& front, const nlohmann::ordered_json& steps, std::string& error);

} // namespace holdem::app
