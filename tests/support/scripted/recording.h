#pragma once

// A recorded conversation between the client and its servers, in the order it happened: what the
// client emitted, what the realtime server sent, and each web call with its answer. Written by
// `holdem-client --headless --record=FILE`; the format is described in docs/test-kit.md.

#include "client/core/http.h"
#include "common/json_text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::test_support {

enum class StepKind {
    ClientConnects, // {"connect": URL}: the client opened its realtime connection
    ClientEmits,    // {"client": EVENT, "payload": ...}
    ServerSends,    // {"server": EVENT, "payload": ...}
    WebCall,        // {"web": ENDPOINT, "form": {...}, "status": N, "answer": ... | "answer_text": "..."}
};

struct RecordedStep {
    StepKind kind = StepKind::ServerSends;
    std::string name;            // the event's name, or the web endpoint ("Login/AppLogin.php")
    Json payload;                // the event's first argument, or the call's form as an object
    core::HttpResponse answer{}; // web calls only
};

struct Recording {
    std::vector<RecordedStep> steps;
};

// Nothing, with the reason in `error`, when the text is not a recording.
std::optional<Recording> parse_recording(const Json& document, std::string& error);
std::optional<Recording> load_recording(const std::filesystem::path& file, std::string& error);

// The first event the server sent under that name, or null.
const RecordedStep* first_server_event(const Recording& recording, std::string_view name);

} // namespace holdem::test_support
