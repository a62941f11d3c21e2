#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace holdem::app {

enum class SceneGraph { Hardware, Software };

// The scene graph for a window on `platform` (Qt's platform plugin name) whose OpenGL driver
// names itself `gl_renderer` (nothing when no OpenGL context could be made): the hardware one on
// a real graphics driver, the software one offscreen, without OpenGL, and where OpenGL is itself
// a software rasteriser (which would redraw the whole window for every change).
SceneGraph choose_scene_graph(std::string_view platform, const std::optional<std::string>& gl_renderer);

// Probes the machine and sets the choice for every window made afterwards; needs the
// application, and comes before the first window. An environment that names a backend
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND) keeps it.
void apply_scene_graph_choice();

} // namespace holdem::app
