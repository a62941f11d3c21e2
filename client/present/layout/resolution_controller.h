#pragma once

namespace holdem::core {
class Device;
}

namespace holdem::present {

enum class LayoutMode { Vertical, Horizontal };

// `ResolutionController`: turns the screen for the chosen layout.
struct ResolutionController {
    // Vertical: portrait. Horizontal: landscape on the side the device is held (right when held
    // landscape right, else left), then auto-rotation between the two landscapes only.
    static void SetOriantation(core::Device& device, LayoutMode layout);
};

} // namespace holdem::present
