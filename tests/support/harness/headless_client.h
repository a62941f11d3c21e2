#pragma once

// One real client core (`holdem-client --headless --control`) in a process of its own, signed in
// to nothing yet, against a ServerProcess on loopback, driven like a player: clicks on nodes,
// typed text, and what its scene model shows, all in real time. Its settings, its log
// (client.log) and, when asked, its recording (recording.json) live in the given folder. It stops
// as every child of ours does (see ChildProcess).

#include "common/json_text.h"
#include "tests/support/child_process.h"
#include "tests/support/server_process.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace holdem::test_support {

// A node as the client's scene model has it; members its components lack stay empty.
struct NodeState {
    bool exists = false;
    bool active = false;
    std::optional<bool> interactable;
    std::optional<std::string> label;
    std::optional<std::string> text;
    std::optional<bool> on;
    std::optional<std::string> sprite;
    std::optional<double> fill; // of a picture, 0..1
    double x = 0, y = 0;        // the pivot in the scene root's space
};

enum class Recorded { No, Yes };

class HeadlessClient {
public:
    HeadlessClient(const std::filesystem::path& directory, const ServerProcess& server,
                   Recorded recorded = Recorded::No);

    // One control command; its answer ("ok …" or "error …"), empty when none came in time.
    std::string command(const std::string& line);
    bool click(const std::string& path) { return command("click " + path) == "ok"; }
    bool type(const std::string& path, const std::string& text) {
        return command("type " + path + " " + text) == "ok";
    }
    NodeState state(const std::string& path);
    std::string scene();
    // The session's state ("data"); null when the client did not answer.
    Json data();

    // Ask again every 50 ms until `holds` is true; false at the deadline.
    bool wait_until(const std::function<bool()>& holds,
                    std::chrono::milliseconds limit = std::chrono::seconds(30));
    bool wait_for_scene(const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(30));
    bool wait_for_node(const std::string& path, const std::function<bool(const NodeState&)>& holds,
                       std::chrono::milliseconds limit = std::chrono::seconds(30));

    // Ends the client (its input closes; a recording is written then). Returns the wait status.
    int stop() { return m_process.stop(); }
    // The client's log so far, for failure messages.
    std::string log_text() const;
    const std::filesystem::path& recording_file() const { return m_recording; }

private:
    std::filesystem::path m_log;
    std::filesystem::path m_recording;
    ChildProcess m_process;
};

} // namespace holdem::test_support
