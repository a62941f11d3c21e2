/*
 * Shows recent debug messages on a fixed set of labels, reusing them in turn. bind_view collects
 * the labels and set_lines blanks them; until then InputLog drops what it is given. awake keeps a
 * root panel across scenes.
 */
#include "client/core/startup/test_text_field.h"

#include "client/core/scene/scene_manager.h"
#include "client/core/screen/view_binder.h"

#include <string>

namespace holdem::core {

void TestTextField::awake() {
    if (SceneManager* scenes = SceneManager::current(); scenes && node().parent() == nullptr)
        scenes->keep_across_scenes(node());
}

void TestTextField::set_lines(std::vector<Ref<Label>> lines) {
    TextField = std::move(lines);
    for (auto& line : TextField)
        if (line)
            line->set_text("");
}

void TestTextField::bind_view(ViewBinder& views) {
    std::vector<Ref<Label>> lines;
    // Labels are added in index order, so the ring runs in that order with no gaps for missing
    // ones.
    for (int index = 0; index < line_count; ++index)
        if (auto line = views.get<Label>("Line" + std::to_string(index)))
            lines.push_back(std::move(line));
    set_lines(std::move(lines));
}

void TestTextField::InputLog(std::string_view text, LogLine kind) {
    if (TextField.empty())
        return;
    // A suppressed line returns before the counter moves, so the numbers shown stay consecutive.
    if (!Show && kind == LogLine::Ordinary)
        return;
    // With 10 labels, message 23 overwrites label 3, which held message 13.
    auto& line = TextField[static_cast<std::size_t>(count) % TextField.size()];
    if (line)
        line->set_text(std::to_string(count) + ": " + std::string(text));
    ++count;
}

} // namespace holdem::core
