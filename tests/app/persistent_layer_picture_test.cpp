/*
 * Runs the whole front end offscreen and grabs three pictures of one scene: plain, with an
 * operator notice, and with the busy indicator over both. Each Picture gives a scene, a layout and
 * whether the developer tools are on. The test starts the client with a fresh configuration
 * folder, waits until it leaves its first scene, switches to the wanted one and then adds one
 * layer at a time, running frames before each grab. changed() and brightness() compare the grabs,
 * and the last two are also saved as PNG files.
 */
#include "client/app/qt/front_end.h"
#include "client/core/scene/scene_manager.h"
#include "client/net/session/notice_banner.h"
#include "client/net/session/radis_connect.h"
#include "client/present/busy/loading_circle.h"
#include "client/present/layout/resolution_controller.h"
#include "tests/app/gui_app.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace holdem::app {
namespace {

namespace fs = std::filesystem;

// One case of the test. The name becomes part of the test's name, the configuration folder and the
// picture files, so it must be unique and use only letters, digits and underscores. It is separate
// from the scene so that one scene can appear in two cases.
struct Picture {
    const char* name;
    const char* scene;
    present::LayoutMode layout;
    core::DeveloperTools developer_tools = core::DeveloperTools::Off;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing case would be
// shown as raw bytes.
void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.name;
}

// The step is fixed, not measured, so 12 frames are 0.2 s of client time on a fast or slow
// machine.
void frames(FrontEnd& front, int count) {
    for (int i = 0; i < count; ++i)
        front.frame(1.0 / 60);
}

// Mean brightness (0..255) of a rectangle given in fractions of the picture.
double brightness(const QImage& picture, QRectF fraction) {
    // The casts cut off fractions. In a picture 960 high, a band with y 0.8 and height 0.15 starts
    // at row 768 and is 144 rows high; bottom() is then 911, the last row inside, which is why the
    // loops use <=.
    const QRect area(static_cast<int>(fraction.x() * picture.width()),
                     static_cast<int>(fraction.y() * picture.height()),
                     static_cast<int>(fraction.width() * picture.width()),
                     static_cast<int>(fraction.height() * picture.height()));
    double sum = 0;
    long count = 0;
    // Every second row and column is enough for a mean and reads a quarter of the pixels.
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            sum += QColor(picture.pixel(x, y)).lightness();
            ++count;
        }
    return count ? sum / count : 0;
}

// Share of pixels in a window rectangle that differ between two pictures.
double changed(const QImage& before, const QImage& after, QRectF window_rect) {
    // The intersection keeps pixel() within the picture. Window units are used directly as picture
    // pixels, which holds at a device pixel ratio of 1.
    const QRect area = window_rect.toRect().intersected(before.rect());
    long differing = 0;
    long count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            differing += before.pixel(x, y) != after.pixel(x, y);
            ++count;
        }
    // An empty area counts as unchanged, so a banner outside the window fails the check instead of
    // dividing by zero.
    return count ? static_cast<double>(differing) / count : 0;
}

class PersistentLayerPictures : public ::testing::TestWithParam<Picture> {};

// The real window, offscreen: the scene, then an operator notice over it, then the busy indicator
// over both. The pictures are written for a person to look at; the checks catch a layer that is
// not drawn at all.
TEST_P(PersistentLayerPictures, NoticeBannerAndBusyIndicatorOverTheScene) {
    const Picture& shot = GetParam();
    // Qt wants the graphics API chosen before the first window exists, so this precedes
    // FrontEnd::create. The software renderer needs no graphics driver.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    testing::gui_app();
    const fs::path folder = fs::path(HOLDEM_BINARY_DIR) / "screenshots";
    const fs::path config = folder / (std::string("config-") + shot.name);
    // Preferences left by an earlier run would decide the layout and the login scene, so the
    // folder starts empty.
    fs::remove_all(config);
    fs::create_directories(config);
    // Start-up opens the login scene of the saved layout.
    if (shot.layout == present::LayoutMode::Horizontal)
        std::ofstream(config / "preferences.json")
            << R"({"ClientSaveData":"{\"GameSystemLanguage\":10,\"isHorizontalMode\":true,\"BGM_Volume\":0.5,)"
               R"(\"SFX_Volume\":0.5,\"masterVolume\":1,\"Card_UI_Type\":1}"})";
    std::vector<std::string> arguments{"--config-dir=" + config.string(),
                                       "--web-api=http://127.0.0.1:9/RevevuVav/",
                                       "--realtime=ws://127.0.0.1:9/socket.io/?EIO=4&transport=websocket"};
    if (shot.developer_tools == core::DeveloperTools::On)
        arguments.push_back("--developer-tools");
    std::string error;
    auto front = FrontEnd::create(arguments, WindowMode::Screenshot, error);
    ASSERT_TRUE(front) << error;
    front->window().show();
    auto& scenes = front->runtime().scenes();
    front->runtime().start();
    // Stops as soon as another scene is active, and after 600 frames, 10 s of client time, at the
    // latest.
    for (int i = 0; i < 600 && scenes.active_scene() && scenes.active_scene()->name() == "InitScene"; ++i)
        frames(*front, 1);
    present::ResolutionController::SetOriantation(front->device(), shot.layout);
    front->view().set_layout(shot.layout);
    // Start-up ends in a login scene, so in practice the lobby cases are the ones that load theirs
    // here.
    if (scenes.active_scene()->name() != shot.scene) {
        ASSERT_TRUE(scenes.load_scene(shot.scene));
    }
    frames(*front, 12);
    // The frames before this ran the scene's own code; setting the layout again makes the grabs
    // use the case's layout whatever that code chose.
    front->view().set_layout(shot.layout);
    frames(*front, 1);
    front->runtime().session().debug_line("RoomsInfo - Start"); // a line for the debug panel, when shown
    const QImage plain = front->window().grabWindow();

    front->runtime().notices().Enqueue("Scheduled maintenance tonight at 04:00 <color=#FF0000>(KST)</color>");
    // Time for the banner to come in before it is grabbed.
    frames(*front, 12);
    const QImage notice = front->window().grabWindow();
    ASSERT_TRUE(
        notice.save(QString::fromStdString((folder / (std::string(shot.name) + "_notice.png")).string())));

    present::LoadingCircle::instance().On();
    frames(*front, 20);
    const QImage busy = front->window().grabWindow();
    ASSERT_TRUE(
        busy.save(QString::fromStdString((folder / (std::string(shot.name) + "_busy.png")).string())));

    // Points into the view's draw list, so no frame may run before its last use below.
    const DrawItem* banner = nullptr;
    for (const DrawItem& item : front->view().draw_list())
        if (item.node->name() == "NoticeBanner")
            banner = &item;
    ASSERT_TRUE(banner) << "the banner is drawn";
    EXPECT_GT(changed(plain, notice, banner->window_rect()), 0.5) << "the banner shows over the scene";
    // Full width, from 80 to 95 percent of the height: away from the circle in the middle, so it
    // shows the dimming alone.
    const QRectF lower_band{0, 0.8, 1, 0.15};
    // Relative to the same band before, so it works for bright and dark scenes: a mean of 100 has
    // to fall below 70.
    EXPECT_LT(brightness(busy, lower_band), 0.7 * brightness(notice, lower_band)) << "the screen is dimmed";
    // The box is centred on the picture, 0.45 to 0.55 across and 0.47 to 0.53 down.
    EXPECT_GT(brightness(busy, {0.45, 0.47, 0.1, 0.06}), brightness(busy, lower_band) + 40)
        << "the circle and chip stand out in the middle";
    // The indicator is one instance for the whole process and would otherwise still be on when the
    // next case starts.
    present::LoadingCircle::instance().Off();
}

// The last argument names each case after its Picture instead of its index.
INSTANTIATE_TEST_SUITE_P(Scenes, PersistentLayerPictures,
                         ::testing::Values(Picture{"V_LogIn", "V_LogIn", present::LayoutMode::Vertical},
                                           Picture{"H_LogIn", "H_LogIn", present::LayoutMode::Horizontal},
                                           Picture{"V_Lobby", "V_Lobby", present::LayoutMode::Vertical},
                                           Picture{"H_Lobby", "H_Lobby", present::LayoutMode::Horizontal},
                                           // The debug log panel and the developer controls as well.
                                           Picture{"V_LobbyDeveloperTools", "V_Lobby",
                                                   present::LayoutMode::Vertical, core::DeveloperTools::On}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace holdem::app
