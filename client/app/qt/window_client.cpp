/*
 * Runs the Qt window client from its arguments to an exit code. A screenshot request takes its
 * picture and returns without entering the event loop. Otherwise the front end is shown, its
 * runtime started and its view synced, and a timer then feeds it measured frame times until Qt
 * leaves the loop.
 */
#include "client/app/qt/front_end.h"
#include "client/app/qt/scene_graph_choice.h"
#include "client/app/qt/screenshot.h"
#include "client/app/window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <iostream>

namespace holdem::app {
namespace {

constexpr int frame_interval_ms = 16; // about 60 frames a second
// A frame that took longer (a stall, a suspended laptop) counts as this long.
constexpr double longest_frame_seconds = 0.25;

} // namespace

int run_window_client(int argc, char** argv, const std::vector<std::string>& arguments) {
    const auto screenshot = screenshot_request(arguments);
    // Qt picks its platform plugin while QGuiApplication is constructed, so the default has to be
    // in the environment before that; a value already set wins.
    if (screenshot && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    apply_scene_graph_choice();

    std::string error;
    auto front =
        FrontEnd::create(arguments, screenshot ? WindowMode::Screenshot : WindowMode::Interactive, error);
    if (!front) {
        std::cerr << "holdem-client: " << error << std::endl;
        return 2;
    }
    if (screenshot)
        return take_screenshot(*front, *screenshot);

    front->show();
    front->runtime().start();
    front->sync_view();

    QElapsedTimer clock;
    clock.start();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&front, &clock] {
        const double seconds =
            std::min(static_cast<double>(clock.nsecsElapsed()) / 1e9, longest_frame_seconds);
        // Restarted before the frame runs, so the next measurement includes this frame's own work.
        clock.restart();
        front->frame(seconds);
    });
    ticker.start(frame_interval_ms);
    const int code = QGuiApplication::exec();
    ticker.stop();
    // The timer's lambda refers to the front end, so the timer stops first; the front end then
    // goes while the application object still exists.
    front.reset();
    return code;
}

} // namespace holdem::app
