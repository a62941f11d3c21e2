/*
 * Holds off the desktop's screen saver for as long as the object lives. The constructor sends
 * Inhibit over the D-Bus session bus and keeps the cookie from the reply; the destructor hands
 * that cookie back with UnInhibit. A failure is only logged and leaves no cookie, so there is
 * nothing to release. Without HOLDEM_HAS_DBUS the constructor just logs.
 */
#include "client/app/qt/screen_awake.h"

#include "common/log.h"

#ifdef HOLDEM_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#endif

namespace holdem::app {

#ifdef HOLDEM_HAS_DBUS
namespace {

constexpr int reply_timeout_ms = 1000;

QDBusMessage screen_saver_call(const char* method) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QString::fromLatin1(method));
}

} // namespace

ScreenAwake::ScreenAwake() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        log_info("The screen may sleep while the game runs: no desktop session bus");
        return;
    }
    QDBusMessage inhibit = screen_saver_call("Inhibit");
    inhibit << QStringLiteral("Hold'em") << QStringLiteral("A game is open");
    // Waits up to a second, because the release needs the cookie in the reply; an error or timeout
    // arrives as a message of another type.
    const QDBusMessage reply = bus.call(inhibit, QDBus::Block, reply_timeout_ms);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        log_info("The screen may sleep while the game runs: " + reply.errorMessage().toStdString());
        return;
    }
    m_cookie = reply.arguments().first().toUInt();
}

ScreenAwake::~ScreenAwake() {
    if (!m_cookie)
        return;
    QDBusMessage release = screen_saver_call("UnInhibit");
    release << *m_cookie;
    QDBusConnection::sessionBus().call(release, QDBus::NoBlock);
}
#else
ScreenAwake::ScreenAwake() {
    log_info("The screen may sleep while the game runs: this build has no screen saver control");
}

ScreenAwake::~ScreenAwake() = default;
#endif

} // namespace holdem::app
