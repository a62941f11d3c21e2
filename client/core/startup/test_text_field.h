#pragma once

#include "client/core/scene/components/label.h"
#include "client/core/singleton.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace holdem::core {

class ViewBinder;

// Whether a debug line is written even while the panel records no ordinary lines.
enum class LogLine { Ordinary, Special };

// The on-screen debug log: a fixed number of label lines used as a ring.
class TestTextField : public MonoSingleton<TestTextField> {
public:
    static constexpr std::string_view singleton_name = "TestTextField";
    // The panel's template: the labels "Line0" to "Line9" and the developer controls.
    static constexpr std::string_view template_name = "TestTextField";
    static constexpr int line_count = 10;

    // The panel's lines, oldest overwritten first. Set when the panel is built.
    std::vector<Ref<Label>> TextField;
    // Lines written so far.
    std::int32_t count = 0;
    // Records ordinary lines; special ones are always recorded.
    bool Show = false;

    // Empties the given lines and keeps the panel alive across scene changes.
    void set_lines(std::vector<Ref<Label>> lines);
    // Sets the template's lines; a missing one is reported and left out of the ring.
    void bind_view(ViewBinder& views);

    // Writes "{count}: {text}" into line count % lines.
    void InputLog(std::string_view text, LogLine kind = LogLine::Ordinary);

    void awake() override;
};

} // namespace holdem::core
