#pragma once

#include "client/app/qt/control_overlays.h"
#include "client/app/qt/offline_network.h"
#include "client/app/qt/qt_audio.h"
#include "client/app/qt/qt_device.h"
#include "client/app/qt/scene_view.h"
#include "client/app/qt/screen_awake.h"
#include "client/app/qt/window_lifecycle.h"
#include "client/app/runtime/client_runtime.h"
#include "client/core/frame/subscription.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>
#include <optional>
#include <string>

namespace holdem::app {

enum class WindowMode { Interactive, Screenshot };

// How an interactive window opens: full screen at the screen's own resolution, or as a window
// ("--windowed", for desktops and tests). Screenshots always keep their window.
enum class WindowPresentation { FullScreen, Windowed };
WindowPresentation window_presentation(const std::vector<std::string>& arguments);

// The window and everything it wires into the client runtime: the device and audio adapters,
// the scene view with its control overlays, the sound hooks and the orientation rule.
class FrontEnd {
public:
    // Null (with the reason in `error`) when the runtime cannot be created.
    static std::unique_ptr<FrontEnd> create(const std::vector<std::string>& arguments, WindowMode mode,
                                            std::string& error);
    ~FrontEnd();

    // Shows the interactive window as the arguments ask and keeps the screen awake from then on.
    void show();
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
    // A screenshot's network: nobody (they outlive the runtime that uses them).
    OfflineHttpClient m_offline_http;
    OfflineWebSocketConnector m_offline_websockets;
    QQuickWindow m_window;
    QtDevice m_device;
    std::unique_ptr<QtAudio> m_audio;
    QQmlEngine m_engine;
    std::unique_ptr<ClientRuntime> m_runtime;
    SceneView* m_view = nullptr; // owned by the window's content item
    std::unique_ptr<ControlOverlays> m_overlays;
    std::unique_ptr<QObject> m_key_filter;
    WindowLifecycle m_lifecycle{m_device};
    // Context of the window's signal connections: gone first, so no signal reaches a part that is.
    std::unique_ptr<QObject> m_window_events = std::make_unique<QObject>();
    std::optional<ScreenAwake> m_screen_awake;
    core::Subscription m_volumes;
};

} // namespace holdem::app
