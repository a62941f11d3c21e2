/*
 * Checks the choice between hardware and software drawing from two inputs, the Qt platform name
 * and the OpenGL renderer string.
 */
#include "client/app/qt/scene_graph_choice.h"

#include <gtest/gtest.h>

namespace holdem::app {
namespace {

TEST(SceneGraphChoice, HardwareOnlyOnARealGraphicsDriver) {
    struct Case {
        const char* platform;
        // Empty when there is no OpenGL at all, which must lead to software drawing.
        std::optional<std::string> renderer;
        SceneGraph expected;
    };
    const Case cases[] = {
        {"xcb", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", SceneGraph::Hardware},
        {"wayland", "NVIDIA GeForce RTX 3060/PCIe/SSE2", SceneGraph::Hardware},
        {"xcb", "llvmpipe (LLVM 15.0.6, 256 bits)", SceneGraph::Software},
        {"xcb", "softpipe", SceneGraph::Software},
        {"xcb", "Google SwiftShader", SceneGraph::Software},
        {"xcb", "GDI Generic Software Rasterizer", SceneGraph::Software},
        {"xcb", std::nullopt, SceneGraph::Software},
        {"offscreen", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", SceneGraph::Software},
        {"minimal", std::nullopt, SceneGraph::Software},
    };
    // The offscreen row carries the same renderer string as the first row, so there the platform
    // alone decides.
    for (const Case& c : cases)
        EXPECT_EQ(choose_scene_graph(c.platform, c.renderer), c.expected)
            << c.platform << " " << c.renderer.value_or("(no OpenGL)");
}

} // namespace
} // namespace holdem::app
