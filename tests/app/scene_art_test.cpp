#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_file.h"
#include "common/log.h"
#include "tests/app/gui_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace holdem::app {
namespace {

namespace fs = std::filesystem;

bool is_plain(const QImage& picture) {
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first)
                return false;
    return true;
}

// A picture that fills the whole canvas is drawn stretched: it must have the canvas's shape, or
// its shapes (the background's suit symbols) come out squashed.
TEST(SceneArt, CanvasFillingPicturesHaveTheCanvasShape) {
    testing::gui_app();
    const fs::path assets = HOLDEM_SOURCE_DIR "/assets";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(assets / "scenes")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Components of other subsystems are not registered here and are skipped with a warning.
        set_log_sink([](LogLevel, std::string_view) {});
        const auto parsed = core::parse_scene(text.str());
        set_log_sink(nullptr);
        ASSERT_TRUE(parsed.ok()) << entry.path() << ": " << parsed.error;
        for (const auto& root : parsed.roots) {
            if (root->name() != "Canvas")
                continue;
            const core::Vec2 canvas = root->size();
            for (const core::Node* child : root->children()) {
                const auto* image = child->get<core::Image>();
                if (!image || image->sprite().empty() || image->preserve_aspect() || child->size() != canvas)
                    continue;
                const QImage picture(QString::fromStdString((assets / image->sprite()).string()));
                ASSERT_FALSE(picture.isNull()) << image->sprite();
                if (is_plain(picture))
                    continue; // a dimming sheet has no shape to squash
                const double shape = static_cast<double>(picture.width()) / picture.height();
                EXPECT_NEAR(shape / (canvas.x / canvas.y), 1.0, 0.02)
                    << entry.path().filename() << ": " << image->sprite() << " on a " << canvas.x << "x"
                    << canvas.y << " canvas";
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 6) << "the login, lobby and gallery backgrounds of both layouts";
}

} // namespace
} // namespace holdem::app
