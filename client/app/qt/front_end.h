#pragma once

#include "client/app/qt/control_overlays.h"
#include "client/app/qt/qt_audio.h"
#include "client/app/qt/qt_device.h"
#include "client/app/qt/scene_view.h"
#include "client/app/runtime/client_runtime.h"
#include "client/core/frame/subscription.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>
#include <string>

namespace holdem::app {

enum class WindowMode { Interactive, Screenshot };

// The window and everything it wires into the client runtime: the device and audio adapters,
// the scene view with its control overlays, the sound hooks and the orientation rule.
class FrontEnd {
public:
    // Null (with the reason in `error`) when the runtime cannot be created.
    static std::unique_ptr<FrontEnd> create(const std::vector<std::string>& arguments, WindowMode mode,
                                            std::string& error);
    ~FrontEnd();

    // One frame of `seconds`, then the view follows the model.
    void frame(double seconds);
    void sync_view();

    QQuickWindow& window() { return m_window; }
    ClientRuntime& runtime() { return *m_runtime; }
    SceneView& view() { return *m_view; }
    QtDevice& device() { return m_device; }
    ControlOverlays& overlays() { return *m_overlays; }
    const ClientOptions& options() const { return m_options; }

private:
    FrontEnd(ClientOptions options, WindowMode mode);
    void wire_window_events();

    ClientOptions m_options;
    WindowMode m_mode;
    QQuickWindow m_window;
    QtDevice m_device;
    std::unique_ptr<QtAudio> m_audio;
    QQmlEngine m_engine;
    std::unique_ptr<ClientRuntime> m_runtime;
    SceneView* m_view = nullptr; // owned by the window's content item
    std::unique_ptr<ControlOverlays> m_overlays;
    std::unique_ptr<QObject> m_key_filter;
    core::Subscription m_volumes;
};

} // namespace holdem::app
