/*
 * Checks how WindowLifecycle turns Qt's reports of visibility, activation and application state
 * into AppLifecycle notifications. A Recorder hands one fake device to both a subscription and a
 * WindowLifecycle, and keeps what comes out in order. The parameterised cases call the report
 * methods directly, while the last test sends a real window through the same chain and has to
 * process Qt's events between its steps.
 */
#include "client/app/qt/window_lifecycle.h"
#include "client/core/testing/fake_device.h"
#include "tests/app/gui_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWindow>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace holdem::core {

// GoogleTest finds this through the namespace of AppLifecycle, so it must stay in holdem::core for
// failed comparisons to print names.
void PrintTo(AppLifecycle event, std::ostream* out) {
    // Indexed by the enumerator's value: the names must keep the order of the enum, and a new
    // enumerator needs an entry or the read runs past the end.
    static constexpr const char* names[] = {"Paused", "Resumed", "FocusGained", "FocusLost"};
    *out << names[static_cast<int>(event)];
}

} // namespace holdem::core

namespace holdem::app {
namespace {

using core::AppLifecycle;
using Events = std::vector<AppLifecycle>;

// The order of the members matters. The device comes first because the subscription and the
// lifecycle use it, and events exists before the callback that appends to it. Destruction runs the
// other way, so the device goes last. The callback holds this, so a Recorder must stay where it
// was built.
struct Recorder {
    core::testing::FakeDevice device;
    Events events;
    core::Subscription subscription =
        device.on_lifecycle([this](AppLifecycle event) { events.push_back(event); });
    WindowLifecycle lifecycle{device};
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Case {
    const char* name;
    std::function<void(WindowLifecycle&)> reports;
    Events expected;
};

class Reports : public ::testing::TestWithParam<Case> {};

TEST_P(Reports, BecomeOneNotificationPerChange) {
    Recorder recorder;
    GetParam().reports(recorder.lifecycle);
    // Comparing whole vectors checks order and number too, so an extra notification fails as much
    // as a lost one.
    EXPECT_EQ(recorder.events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Reports,
                         ::testing::Values(
                             // A desktop activates its application each time the window takes the focus: that
                             // is focus, never a resume.
                             Case{"FocusComesAndGoes",
                                  [](WindowLifecycle& l) {
                                      // Every change is reported twice here, by the window and by
                                      // the application: six reports, three notifications.
                                      l.active_changed(true);
                                      l.application_state_changed(Qt::ApplicationActive);
                                      l.active_changed(false);
                                      l.application_state_changed(Qt::ApplicationInactive);
                                      l.active_changed(true);
                                      l.application_state_changed(Qt::ApplicationActive);
                                  },
                                  {AppLifecycle::FocusGained, AppLifecycle::FocusLost,
                                   AppLifecycle::FocusGained}},
                             Case{"MinimisedAndRestored",
                                  [](WindowLifecycle& l) {
                                      // The first Windowed report gives nothing, since no pause
                                      // came before it; the same report after Minimized gives
                                      // Resumed.
                                      l.visibility_changed(QWindow::Windowed);
                                      l.active_changed(true);
                                      l.active_changed(false);
                                      l.visibility_changed(QWindow::Minimized);
                                      l.visibility_changed(QWindow::Windowed);
                                      l.active_changed(true);
                                  },
                                  {AppLifecycle::FocusGained, AppLifecycle::FocusLost, AppLifecycle::Paused,
                                   AppLifecycle::Resumed, AppLifecycle::FocusGained}},
                             Case{"RepeatedReportsCountOnce",
                                  [](WindowLifecycle& l) {
                                      // Hidden and Minimized both count as out of sight and give
                                      // one Paused. Losing a focus that was never gained gives
                                      // nothing, and of the two visible states only the first
                                      // resumes.
                                      l.visibility_changed(QWindow::Hidden);
                                      l.visibility_changed(QWindow::Minimized);
                                      l.active_changed(false);
                                      l.visibility_changed(QWindow::FullScreen);
                                      l.visibility_changed(QWindow::Maximized);
                                  },
                                  {AppLifecycle::Paused, AppLifecycle::Resumed}},
                             Case{"ShowingTheWindowAtStartIsNoResume",
                                  [](WindowLifecycle& l) {
                                      l.visibility_changed(QWindow::Windowed);
                                      l.visibility_changed(QWindow::FullScreen);
                                  },
                                  {}},
                             // A phone sends the whole application to the background.
                             Case{"SuspendedApplication",
                                  [](WindowLifecycle& l) {
                                      // The suspension and the hidden window describe one pause,
                                      // and the two reports after them one return, so four reports
                                      // give two notifications.
                                      l.application_state_changed(Qt::ApplicationSuspended);
                                      l.visibility_changed(QWindow::Hidden);
                                      l.application_state_changed(Qt::ApplicationActive);
                                      l.visibility_changed(QWindow::FullScreen);
                                  },
                                  {AppLifecycle::Paused, AppLifecycle::Resumed}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same through a real (offscreen) window and Qt's own signals.
TEST(WindowLifecycleOnAWindow, FollowsShowHideAndActivation) {
    testing::gui_app();
    Recorder recorder;
    QWindow window;
    QObject context;
    // Following starts before the window is shown, so its first activation is recorded. The window
    // and the context are declared after the recorder and are therefore destroyed before it.
    recorder.lifecycle.follow(window, context);
    window.resize(200, 300);
    window.show();
    window.requestActivate();
    QCoreApplication::processEvents();
    // Without a real activation there would be no focus to lose, and the comparison at the end
    // would say little about the cause.
    ASSERT_TRUE(window.isActive());
    // A second window takes the activation while the first is still visible. That separates
    // FocusLost from the Paused that hiding brings later.
    QWindow other;
    other.show();
    other.requestActivate();
    QCoreApplication::processEvents();
    window.hide();
    QCoreApplication::processEvents();
    window.show();
    QCoreApplication::processEvents();
    // Shown again, the window takes the focus back.
    EXPECT_EQ(recorder.events,
              (Events{AppLifecycle::FocusGained, AppLifecycle::FocusLost, AppLifecycle::Paused,
                      AppLifecycle::Resumed, AppLifecycle::FocusGained}));
}

} // namespace
} // namespace holdem::app
