#pragma once

#include <QGuiApplication>

namespace holdem::app::testing {

// Text layout and items need a GUI application; tests share one, offscreen.
inline QGuiApplication& gui_app() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

} // namespace holdem::app::testing
