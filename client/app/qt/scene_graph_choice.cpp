/*
 * Decides whether Qt Quick draws through the graphics driver or in software. The platform name and
 * the renderer named by a short-lived OpenGL context go into a choice that depends on those two
 * values alone. Only the software result changes a Qt setting; the hardware one leaves Qt's
 * default as it is.
 */
#include "client/app/qt/scene_graph_choice.h"

#include "common/log.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <array>
#include <cctype>

namespace holdem::app {
namespace {

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    // std::tolower is undefined for negative values, so each char passes through unsigned char
    // first.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool software_rasteriser(std::string_view renderer) {
    static constexpr std::array<std::string_view, 4> names = {"llvmpipe", "softpipe", "software rasterizer",
                                                              "swiftshader"};
    return std::any_of(names.begin(), names.end(),
                       [renderer](std::string_view name) { return contains_ignoring_case(renderer, name); });
}

std::optional<std::string> opengl_renderer() {
    QOpenGLContext context;
    if (!context.create())
        return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return std::nullopt;
    // The string belongs to the GL context, so it is copied before the context is released.
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    context.doneCurrent();
    return renderer;
}

} // namespace

SceneGraph choose_scene_graph(std::string_view platform, const std::optional<std::string>& gl_renderer) {
    if (platform == "offscreen" || platform == "minimal" || !gl_renderer || software_rasteriser(*gl_renderer))
        return SceneGraph::Software;
    return SceneGraph::Hardware;
}

void apply_scene_graph_choice() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    const std::string platform = QGuiApplication::platformName().toStdString();
    const bool offscreen = platform == "offscreen" || platform == "minimal";
    // An offscreen platform ends in software whatever the renderer is, so no context is made for
    // it.
    const auto renderer = offscreen ? std::nullopt : opengl_renderer();
    if (choose_scene_graph(platform, renderer) == SceneGraph::Hardware) {
        // Hardware is never chosen without a renderer name, so the optional holds a value here.
        log_info("Drawing with the graphics driver (" + *renderer + ")");
        return;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!offscreen)
        log_info("Drawing in software: " + (renderer ? *renderer + " is no graphics driver" : "no OpenGL"));
}

} // namespace holdem::app
