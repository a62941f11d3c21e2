#include "client/app/qt/qt_device.h"

#include "common/log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace holdem::app {
namespace {

// A lost network is noticed within this much of the five seconds a session may stay offline.
constexpr qint64 reachability_poll_ms = 250;

bool is_portrait(core::ScreenOrientation orientation) {
    return orientation == core::ScreenOrientation::Portrait ||
           orientation == core::ScreenOrientation::PortraitUpsideDown;
}

// A desktop window turned to the orientation: the long side follows it, and it fits the screen.
void reshape(QQuickWindow& window, bool portrait, WindowFit fit) {
    if (window.visibility() == QWindow::FullScreen)
        return;
    int long_side = std::max(window.width(), window.height());
    int short_side = std::min(window.width(), window.height());
    if (const QScreen* screen = window.screen(); screen && fit == WindowFit::FitScreen) {
        const QSize room = screen->availableSize();
        const int limit = portrait ? room.height() : room.width();
        if (long_side > limit && limit > 0) {
            short_side = short_side * limit / long_side;
            long_side = limit;
        }
    }
    if (portrait)
        window.resize(short_side, long_side);
    else
        window.resize(long_side, short_side);
}

} // namespace

QtDevice::QtDevice(QQuickWindow& window, WindowFit fit) : m_window(window), m_fit(fit) {}

core::NetworkReachability QtDevice::reachability() const {
    if (!m_reachability_age.isValid() || m_reachability_age.hasExpired(reachability_poll_ms)) {
        m_reachability = m_host.reachability();
        m_reachability_age.start();
    }
    return m_reachability;
}

core::ScreenSize QtDevice::screen_size() const {
    return {m_window.width(), m_window.height()};
}

double QtDevice::dpi() const {
    const QScreen* screen = m_window.screen();
    return screen ? screen->physicalDotsPerInch() : 96.0;
}

void QtDevice::set_screen_orientation(core::ScreenOrientation orientation) {
    m_orientation = orientation;
    if (orientation == core::ScreenOrientation::AutoRotation ||
        orientation == core::ScreenOrientation::Unknown)
        return;
    reshape(m_window, is_portrait(orientation), m_fit);
}

core::DeviceOrientation QtDevice::device_orientation() const {
    // A desktop is held as its window stands.
    return m_window.width() >= m_window.height() ? core::DeviceOrientation::LandscapeLeft
                                                 : core::DeviceOrientation::Portrait;
}

core::FullScreen QtDevice::full_screen() const {
    return m_window.visibility() == QWindow::FullScreen ? core::FullScreen::FullScreen
                                                        : core::FullScreen::Windowed;
}

void QtDevice::set_full_screen(core::FullScreen mode) {
    if (mode == core::FullScreen::FullScreen)
        m_window.showFullScreen();
    else
        m_window.showNormal();
}

void QtDevice::open_url(std::string_view url) {
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    // Only web pages: a settings value must never start a local program or open a file.
    if (!address.isValid() || (address.scheme() != "https" && address.scheme() != "http")) {
        log_warning("not opening " + std::string(url) + ": not a web address");
        return;
    }
    QDesktopServices::openUrl(address);
}

bool QtDevice::window_in_front() const {
    return m_window.isActive();
}

void QtDevice::request_attention() {
    // The window's own form of the application alert: 0 keeps it up until the window is activated.
    m_window.alert(0);
}

void QtDevice::quit() {
    // After the frame that asked, never from inside it.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

} // namespace holdem::app
