#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* scene;
    const char* layout; // "" for the scene's own
    int width;
    int height;
};

class Screenshots : public ::testing::TestWithParam<Shot> {
protected:
    static fs::path folder() { return fs::path(HOLDEM_BINARY_DIR) / "screenshots"; }
};

// Runs the real program offscreen. Its frames are counted, not timed, so the picture does not
// depend on how fast the machine is.
TEST_P(Screenshots, ProgramWritesANonBlankPicture) {
    const Shot& shot = GetParam();
    fs::create_directories(folder() / "config");
    const std::string name = std::string(shot.scene) + (*shot.layout ? std::string("-") + shot.layout : "");
    const fs::path file = folder() / (name + ".png");
    fs::remove(file);
    std::string command = "QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 '" HOLDEM_BINARY_DIR
                          "/bin/holdem-client' --config-dir='" +
                          (folder() / "config").string() + "' --screenshot " + shot.scene + " '" +
                          file.string() + "'";
    if (*shot.layout)
        command += std::string(" --layout=") + shot.layout;
    command += " > '" + (folder() / (name + ".log")).string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    ASSERT_TRUE(fs::exists(file));
    const QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), shot.width);
    EXPECT_EQ(picture.height(), shot.height);

    // Not blank: many colours, and most of the picture differs from its corner.
    QSet<QRgb> colours;
    long differing = 0;
    const QRgb corner = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) {
            const QRgb pixel = picture.pixel(x, y);
            colours.insert(pixel);
            differing += pixel != corner;
        }
    const long sampled = static_cast<long>((picture.width() + 2) / 3) * ((picture.height() + 2) / 3);
    EXPECT_GT(colours.size(), 64);
    EXPECT_GT(differing, sampled / 10);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Screenshots,
                         ::testing::Values(Shot{"InitScene", "", 720, 1280}, Shot{"V_LogIn", "", 720, 1280},
                                           Shot{"H_LogIn", "", 1280, 720}, Shot{"V_Gallery", "", 720, 1280},
                                           Shot{"H_Gallery", "", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
