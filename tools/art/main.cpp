/*
 * Runs the drawing jobs one after another on one shared Output, whose failure count decides the
 * exit code: 0 when nothing failed, 1 when something did, 2 for wrong usage.
 */
#include "tools/art/parts.h"

#include <QGuiApplication>
#include <cstdio>

// holdem-art-gen ASSETS_DIR: redraws every generated picture under the given assets folder.
int main(int argc, char** argv) {
    // Comes before the font and painting work, which needs it, and takes Qt's own options out of
    // argc before the check below.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    holdem::art::register_font(root);
    holdem::art::Output output(root);
    holdem::art::draw_cards(output);
    holdem::art::draw_chips(output);
    holdem::art::draw_people(output);
    holdem::art::draw_emoticons(output);
    holdem::art::draw_emblems_and_flags(output);
    holdem::art::draw_loading(output);
    holdem::art::draw_interface(output);
    holdem::art::draw_lobby_services(output);
    holdem::art::draw_table(output);
    std::printf("%d files written, %d failed\n", output.saved(), output.failed());
    return output.failed() == 0 ? 0 : 1;
}
