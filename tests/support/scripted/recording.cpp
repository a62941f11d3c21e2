/*
 * Turns a JSON recording into a list of typed steps and searches that list. load_recording reads a
 * file and hands the parsed document to parse_recording, which converts the steps one at a time
 * with parse_step. The first step that fails ends the whole parse, so a caller gets a complete
 * recording or nothing.
 */
#include "tests/support/scripted/recording.h"

#include <fstream>

namespace holdem::test_support {
namespace {

std::optional<RecordedStep> parse_step(const Json& step, std::string& error) {
    if (!step.is_object()) {
        error = "a step is an object";
        return std::nullopt;
    }
    // An absent key, a value that is not a string and an empty string all come back empty, so the
    // step then counts as not being of that kind.
    const auto named = [&step](const char* kind) {
        const auto found = step.find(kind);
        return found != step.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    RecordedStep parsed;
    if (std::string name = named("client"); !name.empty()) {
        parsed.kind = StepKind::ClientEmits;
        parsed.name = std::move(name);
        parsed.payload = step.value("payload", Json());
        return parsed;
    }
    if (std::string name = named("server"); !name.empty()) {
        parsed.kind = StepKind::ServerSends;
        parsed.name = std::move(name);
        parsed.payload = step.value("payload", Json());
        return parsed;
    }
    if (std::string url = named("connect"); !url.empty()) {
        parsed.kind = StepKind::ClientConnects;
        parsed.name = std::move(url);
        return parsed;
    }
    if (std::string name = named("web"); !name.empty()) {
        parsed.kind = StepKind::WebCall;
        parsed.name = std::move(name);
        parsed.payload = step.value("form", Json());
        parsed.answer.error = step.value("error", std::string());
        // The default follows the error read just above: 200 without an error, 0 with one. An
        // explicit "status" overrides both.
        parsed.answer.status = step.value("status", parsed.answer.error.empty() ? 200L : 0L);
        // The body is text, so a JSON "answer" is serialised again. It wins over "answer_text"
        // when a step has both.
        if (const auto answer = step.find("answer"); answer != step.end())
            parsed.answer.body = answer->dump();
        else
            parsed.answer.body = step.value("answer_text", std::string());
        return parsed;
    }
    error =
        "a step names a \"client\" or \"server\" event or a \"web\" call, or a \"connect\": " + step.dump();
    return std::nullopt;
}

} // namespace

std::optional<Recording> parse_recording(const Json& document, std::string& error) {
    const auto steps = document.is_object() ? document.find("steps") : document.end();
    if (steps == document.end() || !steps->is_array()) {
        error = "a recording is an object with an array of \"steps\"";
        return std::nullopt;
    }
    Recording recording;
    for (const auto& step : *steps) {
        auto parsed = parse_step(step, error);
        if (!parsed)
            return std::nullopt;
        recording.steps.push_back(std::move(*parsed));
    }
    return recording;
}

std::optional<Recording> load_recording(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // With exceptions turned off, bad input gives a discarded value, which the next check turns
    // into an error message.
    const Json document = Json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        error = file.string() + " is not JSON";
        return std::nullopt;
    }
    return parse_recording(document, error);
}

// The result points into `recording`, so it is valid only while that recording lives and its steps
// are not changed.
const RecordedStep* first_server_event(const Recording& recording, std::string_view name) {
    for (const RecordedStep& step : recording.steps)
        if (step.kind == StepKind::ServerSends && step.name == name)
            return &step;
    return nullptr;
}

} // namespace holdem::test_support
