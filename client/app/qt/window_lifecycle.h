#pragma once

#include <QObject>
#include <QWindow>

namespace holdem::core {
class Device;
}

namespace holdem::app {

// Pause and focus as a desktop reports them: a window minimised or hidden pauses the application
// and shown again resumes it; the window losing or gaining the focus is focus. Where the platform
// suspends the whole application (a phone sent to the background) that pauses it too. Each change
// is told to the device once; a report that changes nothing is ignored.
class WindowLifecycle {
public:
    explicit WindowLifecycle(core::Device& device) : m_device(device) {}

    void visibility_changed(QWindow::Visibility visibility);
    void active_changed(bool active);
    void application_state_changed(Qt::ApplicationState state);

    // Follows the window and the application until `context` is destroyed.
    void follow(QWindow& window, QObject& context);

private:
    void update_paused();

    core::Device& m_device;
    bool m_window_hidden = false;
    bool m_application_suspended = false;
    bool m_paused = false;
    bool m_focused = false;
};

} // namespace holdem::app
