/*
 * Turns Qt's window and application signals into lifecycle notices for the device. Visibility and
 * application state each set one flag, and update_paused merges the two into a single pause state;
 * focus is tracked apart from it.
 */
#include "client/app/qt/window_lifecycle.h"

#include "client/core/device.h"

#include <QGuiApplication>

namespace holdem::app {

void WindowLifecycle::visibility_changed(QWindow::Visibility visibility) {
    m_window_hidden = visibility == QWindow::Minimized || visibility == QWindow::Hidden;
    update_paused();
}

void WindowLifecycle::application_state_changed(Qt::ApplicationState state) {
    // A desktop only ever moves between active and inactive, which is the window's focus.
    m_application_suspended = state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden;
    update_paused();
}

void WindowLifecycle::active_changed(bool active) {
    // The focus starts as false, so an inactive report before the first activation sends nothing.
    if (active == m_focused)
        return;
    m_focused = active;
    m_device.notify_lifecycle(active ? core::AppLifecycle::FocusGained : core::AppLifecycle::FocusLost);
}

void WindowLifecycle::update_paused() {
    // Either cause alone pauses, and resuming needs both gone: a window restored while the
    // application is suspended stays paused.
    const bool paused = m_window_hidden || m_application_suspended;
    if (paused == m_paused)
        return;
    m_paused = paused;
    m_device.notify_lifecycle(paused ? core::AppLifecycle::Paused : core::AppLifecycle::Resumed);
}

void WindowLifecycle::follow(QWindow& window, QObject& context) {
    // The lambdas keep this object and the window by address, so both must outlive the
    // connections, which end with the context.
    QObject::connect(&window, &QWindow::visibilityChanged, &context,
                     [this](QWindow::Visibility visibility) { visibility_changed(visibility); });
    QObject::connect(&window, &QWindow::activeChanged, &context,
                     [this, &window] { active_changed(window.isActive()); });
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &context,
                     [this](Qt::ApplicationState state) { application_state_changed(state); });
}

} // namespace holdem::app
