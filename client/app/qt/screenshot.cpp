#include "client/app/qt/screenshot.h"

#include "client/app/qt/front_end.h"
#include "client/core/assets.h"
#include "client/core/input/input.h"
#include "client/core/realtime.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/scene_file.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/enums.h"
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/present/layout/resolution_controller.h"

#include <QImage>
#include <cmath>
#include <fstream>
#include <iostream>

namespace holdem::app {
namespace {

// Each frame is told that this much time passed, whatever rendering really took, so 60 frames
// advance the game by one second.
constexpr double frame_seconds = 1.0 / 60.0;
// Frames rendered after the scene loads (and after the scenario), so that start-of-scene
// sequences and fades have settled.
constexpr int settle_frames = 12;
// Start-up normally hands over to the login scene within a few frames.
constexpr int startup_frame_limit = 600;

// The session fields a scenario may set, as a sign-in sets them.
bool set_session_field(core::GameData& data, const std::string& name, const nlohmann::ordered_json& value) {
    // A value that is not a number counts as 0 instead of failing the step.
    const auto number = [&value] { return value.is_number() ? value.get<double>() : 0.0; };
    // Drops the fraction, so 2.9 becomes 2; the number must fit in 32 bits.
    const auto whole = [&number] { return static_cast<std::int32_t>(number()); };
    // Values other than strings are stored as their JSON text: the number 7 becomes "7".
    const auto text = [&value] { return value.is_string() ? value.get<std::string>() : value.dump(); };
    if (name == "Attendance")
        data.Attendance = whole();
    else if (name == "AttendanceCount")
        data.AttendanceCount = whole();
    else if (name == "User_Name")
        data.User_Name = text();
    else if (name == "User_WebID")
        data.User_WebID = text();
    else if (name == "User_Country")
        data.User_Country = text();
    else if (name == "User_Level")
        data.User_Level = whole();
    else if (name == "User_Point")
        data.User_Point = number();
    else if (name == "User_RequiredPoint")
        data.User_RequiredPoint = number();
    else if (name == "User_PrevRequiredPoint")
        data.User_PrevRequiredPoint = number();
    else if (name == "User_Cash")
        data.User_Cash = whole();
    else if (name == "User_PlayerBoll")
        data.User_PlayerBoll = whole();
    else if (name == "User_GoodsPoint")
        data.User_GoodsPoint = whole();
    else if (name == "User_Win")
        data.User_Win = whole();
    else if (name == "User_Lose")
        data.User_Lose = whole();
    else if (name == "User_Total_Money")
        data.User_Total_Money = static_cast<std::int64_t>(number());
    else
        return false;
    return true;
}

bool is_startup_name(std::string_view name) {
    return name == core::enum_name(core::Scene_Index::InitScene);
}

// No active scene counts as not being in start-up, which also ends the waiting loop in
// take_screenshot.
bool is_startup(const core::Scene* scene) {
    return scene && is_startup_name(scene->name());
}

// The first match wins: the active scene goes before the other loaded ones, then the extra scene,
// and the persistent scene comes last. A name used in several scenes therefore means the one in
// the active scene. Returns null when none has it.
core::Node* find_node(FrontEnd& front, std::string_view name, const core::Scene* extra) {
    auto& scenes = front.runtime().scenes();
    if (core::Scene* active = scenes.active_scene())
        if (core::Node* found = active->find_by_name(name))
            return found;
    for (core::Scene* scene : scenes.loaded_scenes())
        if (core::Node* found = scene->find_by_name(name))
            return found;
    if (extra)
        if (core::Node* found = extra->find_by_name(name))
            return found;
    return scenes.persistent_scene().find_by_name(name);
}

// An explicit layout beats the scene's name. Any other text in request.layout is treated like an
// empty one, so the prefix decides.
present::LayoutMode layout_for(const ScreenshotRequest& request) {
    if (request.layout == "horizontal")
        return present::LayoutMode::Horizontal;
    if (request.layout == "vertical")
        return present::LayoutMode::Vertical;
    return request.scene.starts_with("H_") ? present::LayoutMode::Horizontal : present::LayoutMode::Vertical;
}

} // namespace

std::optional<ScreenshotRequest> screenshot_request(const std::vector<std::string>& arguments) {
    // The bound guarantees two arguments after the flag: with exactly three arguments only index 0
    // is tried, with two none is. Adding to i instead of subtracting from the size avoids unsigned
    // wrap-around on a short list.
    for (std::size_t i = 0; i + 2 < arguments.size(); ++i) {
        if (arguments[i] != "--screenshot")
            continue;
        ScreenshotRequest request{arguments[i + 1], arguments[i + 2], "", ""};
        // Options are looked for in the whole list, before or after the flag; when one is
        // repeated, the last wins.
        for (const auto& argument : arguments) {
            if (argument.starts_with("--scenario="))
                request.scenario_file = argument.substr(11);
            else if (argument.starts_with("--layout="))
                request.layout = argument.substr(9);
        }
        return request;
    }
    return std::nullopt;
}

// Stops at the first step that fails, with the earlier steps already applied. The kind of a step
// is the first known key in the order tested here, so a step holding both "frames" and "click"
// only runs frames.
bool run_scenario(FrontEnd& front, const nlohmann::ordered_json& steps, std::string& error) {
    if (!steps.is_array()) {
        error = "a scenario is a JSON array of steps";
        return false;
    }
    for (const auto& step : steps) {
        if (!step.is_object()) {
            error = "a scenario step is an object";
            return false;
        }
        if (step.contains("frames")) {
            const int frames = step.value("frames", 0);
            for (int i = 0; i < frames; ++i)
                front.frame(frame_seconds);
            // Skips the frame at the end of the loop, so N frames means exactly N; zero or less
            // runs none.
            continue;
        }
        if (step.contains("seconds")) {
            // Rounds up so that at least the time asked for passes: 0.02 s is 1.2 frames and runs
            // 2.
            const int frames = static_cast<int>(std::ceil(step.value("seconds", 0.0) / frame_seconds));
            for (int i = 0; i < frames; ++i)
                front.frame(frame_seconds);
            continue;
        }
        // A missing member, one that is not a string and an empty string all give "", which sends
        // the step on to the next branch. {"click": 5} thus ends up as an unknown step.
        const auto name_of = [&step](const char* member) {
            const auto found = step.find(member);
            return found != step.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        if (const std::string name = name_of("click"); !name.empty()) {
            core::Node* node = find_node(front, name, front.view().extra_scene());
            if (!node) {
                error = "no node " + name + " to click";
                return false;
            }
            core::click(*node);
        } else if (const std::string field_name = name_of("text"); !field_name.empty()) {
            core::Node* node = find_node(front, field_name, front.view().extra_scene());
            // A missing node and a node without a text field end in the same error.
            auto* field = node ? node->get<core::TextField>() : nullptr;
            if (!field) {
                error = "no text field " + field_name;
                return false;
            }
            field->set_text(step.value("value", std::string()));
        } else if (const std::string event = name_of("event"); !event.empty()) {
            // A scenario that sends events stands for a server that is there: a client that has
            // not connected (start-up found no web API) connects now, as it would to that server.
            if (!front.offline_websockets().connection_asked()) {
                auto& runtime = front.runtime();
                runtime.session().SocketComponent().connect(runtime.endpoints().realtime_url);
            }
            if (!front.offline_websockets().deliver(event, step.value("payload", nlohmann::ordered_json()),
                                                    error))
                return false;
        } else if (const std::string endpoint = name_of("web"); !endpoint.empty()) {
            const auto answer = step.find("answer");
            if (answer == step.end()) {
                error = "the web step for " + endpoint + " has no answer";
                return false;
            }
            // Dumping a string would put JSON quotes around it, so strings are passed on unquoted
            // and everything else as JSON text.
            front.offline_http().answer(endpoint,
                                        answer->is_string() ? answer->get<std::string>() : answer->dump());
        } else if (const auto fields = step.find("data"); fields != step.end() && fields->is_object()) {
            // Fields are set in the order written; those before an unknown name stay set when the
            // step fails.
            for (const auto& [name, value] : fields->items())
                if (!set_session_field(front.runtime().data(), name, value)) {
                    error = "no session field " + name + " a scenario sets";
                    return false;
                }
        } else if (const std::string toggle_name = name_of("toggle"); !toggle_name.empty()) {
            core::Node* node = find_node(front, toggle_name, front.view().extra_scene());
            auto* toggle = node ? node->get<core::Toggle>() : nullptr;
            if (!toggle) {
                error = "no toggle " + toggle_name;
                return false;
            }
            // Without "on" the toggle is switched on.
            toggle->set_is_on(step.value("on", true));
        } else if (const std::string control_name = name_of("set"); !control_name.empty()) {
            core::Node* node = find_node(front, control_name, front.view().extra_scene());
            const double value = step.value("value", 0.0);
            // A slider is tried before a drop-down list. The list takes a whole number, so 2.7
            // selects 2; a missing value is 0 for both.
            if (auto* slider = node ? node->get<core::Slider>() : nullptr)
                slider->set_value(value);
            else if (auto* dropdown = node ? node->get<core::Dropdown>() : nullptr)
                dropdown->set_value(static_cast<int>(value));
            else {
                error = "no slider or drop-down list " + control_name;
                return false;
            }
        } else {
            std::cerr << "holdem-client: skipping unknown scenario step " << step.dump() << std::endl;
            continue;
        }
        // Runs one frame after each action, so the next step meets the game after it has reacted,
        // for example with a newly opened scene.
        front.frame(frame_seconds);
    }
    return true;
}

// Returns 0 when the picture is written, 1 when grabbing or saving fails, and 2 when the scene or
// the scenario fails.
int take_screenshot(FrontEnd& front, const ScreenshotRequest& request) {
    present::LayoutMode layout = layout_for(request);
    present::ResolutionController::SetOriantation(front.device(), layout);
    front.view().set_layout(layout);
    front.window().show();

    auto& scenes = front.runtime().scenes();
    std::unique_ptr<core::Scene> outside;
    if (scenes.build_index(request.scene)) {
        // Start-up first, as a player sees it: translations, settings and connection flags are in
        // place when the scene asked for opens.
        front.runtime().start();
        // Leaves as soon as another scene is active, or gives up after 600 frames, which is 10
        // seconds of game time.
        for (int i = 0; i < startup_frame_limit && is_startup(scenes.active_scene()); ++i)
            front.frame(frame_seconds);
        const core::Scene* active = scenes.active_scene();
        // The start-up scene's picture shows where start-up went, in the saved layout; any other
        // scene decides the layout itself.
        if (request.layout.empty() && is_startup_name(request.scene) && active &&
            active->name().starts_with("H_"))
            layout = present::LayoutMode::Horizontal;
        // Applied a second time because start-up has run since the first, and the layout may just
        // have become horizontal.
        present::ResolutionController::SetOriantation(front.device(), layout);
        // Loads nothing when start-up already arrived at the scene asked for, nor when the
        // start-up scene itself was asked for, as that would undo the hand-over.
        if (!is_startup_name(request.scene) && (!active || active->name() != request.scene) &&
            !scenes.load_scene(request.scene)) {
            std::cerr << "holdem-client: cannot load scene " << request.scene << std::endl;
            return 2;
        }
    } else {
        // A scene outside the build order (the art gallery): drawn beside the loaded ones.
        const core::FileAssetSource assets(front.options().assets_root);
        const auto text = assets.read_text(core::scene_path(request.scene));
        // A missing file is turned into a failed parse result, so both problems share the error
        // path below.
        auto parsed = text ? core::parse_scene(*text) : core::SceneFileResult{{}, "no such scene file"};
        if (!parsed.ok()) {
            std::cerr << "holdem-client: cannot load scene " << request.scene << ": " << parsed.error
                      << std::endl;
            return 2;
        }
        // Owned by this function; the view is only given a plain pointer to it, so it has to
        // outlive the frames and the grab below.
        outside = std::make_unique<core::Scene>(request.scene, -1);
        for (auto& root : parsed.roots)
            outside->add_root(std::move(root));
        front.view().set_extra_scene(outside.get());
    }
    front.frame(frame_seconds);

    if (!request.scenario_file.empty()) {
        std::ifstream in(request.scenario_file);
        // Parsing is told not to throw: bad JSON gives a discarded value, and so does a file that
        // cannot be opened. In that case error stays empty, which selects the message below.
        const auto steps = nlohmann::ordered_json::parse(in, nullptr, false);
        std::string error;
        if (steps.is_discarded() || !run_scenario(front, steps, error)) {
            std::cerr << "holdem-client: scenario " << request.scenario_file << ": "
                      << (error.empty() ? "not valid JSON" : error) << std::endl;
            return 2;
        }
    }
    for (int i = 0; i < settle_frames; ++i)
        front.frame(frame_seconds);
    // The layout of the scene asked for wins over whatever the start-up flow set meanwhile.
    front.view().set_layout(layout);
    // The view lays out its draw list after a frame, so the layout just set needs one more to show
    // in the picture.
    front.frame(frame_seconds);

    const QImage picture = front.window().grabWindow();
    // Done only after the grab, which still has to show the extra scene.
    front.view().set_extra_scene(nullptr);
    // The format is PNG whatever extension the file name has.
    if (picture.isNull() || !picture.save(QString::fromStdString(request.file), "PNG")) {
        std::cerr << "holdem-client: could not write " << request.file << std::endl;
        return 1;
    }
    std::cout << "[client] screenshot of " << request.scene << " written to " << request.file << " ("
              << picture.width() << "x" << picture.height() << ")" << std::endl;
    return 0;
}

} // namespace holdem::app
