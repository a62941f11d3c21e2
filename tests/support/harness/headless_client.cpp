/*
 * Starts a client process and turns its line-based control protocol into values the tests can
 * compare. Requests go through command, which writes one line and reads until a line has the form
 * of an answer. state, scene and data unpack what follows "ok ", and the wait functions repeat
 * such requests until a condition holds. A request that gets no usable answer yields an empty or
 * default value rather than an exception, so a waiting test simply asks again.
 */
#include "tests/support/harness/headless_client.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace holdem::test_support {
namespace {

// A sanitizer build answers within a frame or two; a slow machine gets some slack.
constexpr std::chrono::seconds answer_limit{10};
constexpr std::chrono::milliseconds poll_interval{50};

// The directory has to exist before the process starts: opening the error log creates the file but
// not its folder.
ChildOptions client_options(const std::filesystem::path& directory, const ServerProcess& server,
                            Recorded recorded) {
    std::filesystem::create_directories(directory);
    const std::string host = "127.0.0.1:";
    std::vector<std::string> command = {
        HOLDEM_CLIENT_PROGRAM,
        "--headless",
        "--control",
        "--config-dir=" + (directory / "config").string(),
        "--web-api=http://" + host + std::to_string(server.web_port) + "/RevevuVav/",
        "--realtime=ws://" + host + std::to_string(server.realtime_port) +
            "/socket.io/?EIO=4&transport=websocket",
    };
    if (recorded == Recorded::Yes)
        command.push_back("--record=" + (directory / "recording.json").string());
    return {.command = std::move(command), .error_log = directory / "client.log"};
}

// "ok" counts only alone or before a space, so a report line that merely begins with those letters
// is passed over. "error" is accepted with anything after it.
bool is_answer(const std::string& line) {
    return line == "ok" || line.starts_with("ok ") || line.starts_with("error");
}

// A missing member and one of the wrong type both give an empty optional, so a test can tell "not
// there" from false.
std::optional<bool> flag(const Json& state, const char* member) {
    const auto found = state.find(member);
    return found != state.end() && found->is_boolean() ? std::optional(found->get<bool>()) : std::nullopt;
}

std::optional<std::string> text(const Json& state, const char* member) {
    const auto found = state.find(member);
    return found != state.end() && found->is_string() ? std::optional(found->get<std::string>())
                                                      : std::nullopt;
}

} // namespace

// Does not wait for the client to be ready. A command sent early waits in the pipe until the
// client reads it.
HeadlessClient::HeadlessClient(const std::filesystem::path& directory, const ServerProcess& server,
                               Recorded recorded)
    : m_log(directory / "client.log"), m_recording(directory / "recording.json"),
      m_process(client_options(directory, server, recorded)) {}

std::string HeadlessClient::command(const std::string& line) {
    if (!m_process.write_line(line))
        return {};
    // All lines read for one command share this deadline: if report lines take 4 s, 6 s remain for
    // the answer.
    const auto deadline = std::chrono::steady_clock::now() + answer_limit;
    // The client's own report lines ("[client] scene: …") come in between.
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto answer = m_process.read_line(left);
        if (!answer)
            return {};
        if (is_answer(*answer))
            return *answer;
    }
    return {};
}

NodeState HeadlessClient::state(const std::string& path) {
    const std::string answer = command("state " + path);
    // The space is required, since a bare "ok" carries no JSON. Each failure returns a default
    // NodeState, whose exists is false.
    if (!answer.starts_with("ok "))
        return {};
    // The last argument turns off exceptions; malformed text gives a discarded value, which
    // is_object rejects.
    const Json state = Json::parse(answer.substr(3), nullptr, false);
    if (!state.is_object())
        return {};
    const Json& place = json_member(state, "place");
    // Anything but exactly two numbers leaves x and y at 0, which looks the same as a node placed
    // at the origin.
    const bool placed = place.is_array() && place.size() == 2 && place[0].is_number() && place[1].is_number();
    const Json& fill = json_member(state, "fill");
    // A missing "active" reads as false, while a missing "interactable" or "on" stays empty.
    return {.exists = true,
            .active = flag(state, "active").value_or(false),
            .interactable = flag(state, "interactable"),
            .label = text(state, "label"),
            .text = text(state, "text"),
            .on = flag(state, "on"),
            .sprite = text(state, "sprite"),
            .fill = fill.is_number() ? std::optional<double>(fill.get<double>()) : std::nullopt,
            .x = placed ? place[0].get<double>() : 0,
            .y = placed ? place[1].get<double>() : 0};
}

std::string HeadlessClient::scene() {
    const std::string answer = command("scene");
    return answer.starts_with("ok ") ? answer.substr(3) : std::string();
}

Json HeadlessClient::data() {
    const std::string answer = command("data");
    return answer.starts_with("ok ") ? Json::parse(answer.substr(3), nullptr, false) : Json();
}

// The condition is tried before the clock is checked, so it runs at least once even with a zero
// limit. The limit does not interrupt a try in progress: one that sends a command may itself wait
// up to answer_limit.
bool HeadlessClient::wait_until(const std::function<bool()>& holds, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (holds())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

bool HeadlessClient::wait_for_scene(const std::string& name, std::chrono::milliseconds limit) {
    return wait_until([&] { return scene() == name; }, limit);
}

// The predicate also receives the default state when the node is missing or the client does not
// answer. One that waits for a node to vanish by testing exists is therefore also satisfied by a
// silent client.
bool HeadlessClient::wait_for_node(const std::string& path,
                                   const std::function<bool(const NodeState&)>& holds,
                                   std::chrono::milliseconds limit) {
    return wait_until([&] { return holds(state(path)); }, limit);
}

// Reads the file afresh on each call. The log is opened for appending, so a directory used before
// also shows the earlier run's lines; a file that cannot be opened gives an empty string.
std::string HeadlessClient::log_text() const {
    std::ifstream file(m_log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace holdem::test_support
