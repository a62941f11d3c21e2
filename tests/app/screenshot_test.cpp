#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* name;
    const char* scene;
    int width;
    int height;
    // Saved settings the run starts from ("" for a first run: English, vertical).
    const char* settings = "";
};

// A player who chose Korean and the horizontal layout.
constexpr const char* korean_horizontal =
    R"({"ClientSaveData":"{\"GameSystemLanguage\":23,\"isHorizontalMode\":true,\"BGM_Volume\":0.5,)"
    R"(\"SFX_Volume\":0.5,\"masterVolume\":1,\"Card_UI_Type\":1}"})";

class Screenshots : public ::testing::TestWithParam<Shot> {
protected:
    static fs::path folder() { return fs::path(HOLDEM_BINARY_DIR) / "screenshots"; }
};

// Runs the real program offscreen. Its frames are counted, not timed, so the picture does not
// depend on how fast the machine is.
TEST_P(Screenshots, ProgramWritesANonBlankPicture) {
    const Shot& shot = GetParam();
    const std::string name = shot.name;
    const fs::path config = folder() / ("config-" + name);
    fs::remove_all(config);
    fs::create_directories(config);
    if (*shot.settings)
        std::ofstream(config / "preferences.json") << shot.settings;
    const fs::path file = folder() / (name + ".png");
    fs::remove(file);
    std::string command = "QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 '" HOLDEM_BINARY_DIR
                          "/bin/holdem-client' --config-dir='" +
                          config.string() + "' --screenshot " + shot.scene + " '" + file.string() + "'";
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

INSTANTIATE_TEST_SUITE_P(
    Scenes, Screenshots,
    ::testing::Values(Shot{"StartupFirstRun", "InitScene", 720, 1280},
                      Shot{"StartupKoreanHorizontal", "InitScene", 1280, 720, korean_horizontal},
                      Shot{"V_LogIn", "V_LogIn", 720, 1280}, Shot{"H_LogIn", "H_LogIn", 1280, 720},
                      Shot{"V_Gallery", "V_Gallery", 720, 1280}, Shot{"H_Gallery", "H_Gallery", 1280, 720},
                      Shot{"V_GalleryBig", "V_GalleryBig", 720, 1280},
                      Shot{"H_GalleryBig", "H_GalleryBig", 1280, 720}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the program for one picture of the scene; empty when it failed.
QImage picture_of(const std::string& name, const std::string& scene, const std::string& scenario_text) {
    const fs::path folder = fs::path(HOLDEM_BINARY_DIR) / "screenshots";
    const fs::path config = folder / ("config-" + name);
    fs::remove_all(config);
    fs::create_directories(config);
    const fs::path scenario = config / "scenario.json";
    std::ofstream(scenario) << scenario_text;
    const fs::path file = folder / (name + ".png");
    fs::remove(file);
    const std::string command = "QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 '" HOLDEM_BINARY_DIR
                                "/bin/holdem-client' --config-dir='" +
                                config.string() + "' --screenshot " + scene + " '" + file.string() +
                                "' --scenario='" + scenario.string() + "' > '" +
                                (folder / (name + ".log")).string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return {};
    return QImage(QString::fromStdString(file.string()));
}

// A scenario's event reaches the client's handler in the real program: the notice it carries is
// drawn, where the same scenario without it draws none.
TEST(ScreenshotScenario, AnInjectedEventIsPictured) {
    const QImage plain = picture_of("V_Lobby_NoNotice", "V_Lobby", R"([{"seconds": 1}])");
    const QImage noticed =
        picture_of("V_Lobby_InjectedNotice", "V_Lobby",
                   R"([{"web": "Login/CheckDualLogin.php", "answer": {"CheckDualLogin": {"retCode": 1}}},)"
                   R"( {"event": "NoticeSend", "payload": {"Msg": "An injected notice"}}, {"seconds": 1}])");
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(noticed.isNull());
    EXPECT_NE(plain, noticed);
}

TEST(ScreenshotScenario, AWebStepWithoutAnAnswerIsRefused) {
    EXPECT_TRUE(picture_of("V_LogIn_BadWebStep", "V_LogIn", R"([{"web": "Login/GameState.php"}])").isNull());
}

} // namespace
