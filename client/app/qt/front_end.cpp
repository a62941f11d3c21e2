/*
 * Builds the window client and drives it frame by frame. create() first attaches audio and device
 * to the shared sound and screen objects, then makes the runtime with hooks that reach back into
 * them, and last the scene view and overlays, which need the runtime. Each frame ticks the runtime
 * and then brings view and overlays up to date. Screenshot mode keeps the window's size, makes no
 * sound and uses the offline transports.
 */
#include "client/app/qt/front_end.h"

#include "client/app/runtime/client_options.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/present/layout/resolution_controller.h"
#include "client/present/layout/screen.h"
#include "client/present/layout/second_camera.h"
#include "client/present/sound/game_sound_check.h"
#include "client/present/sound/sound_clips.h"
#include "client/present/sound/sound_manager.h"
#include "common/log.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <optional>

namespace holdem::app {
namespace {

// QtAudio makes this many effect players, so effect() accepts 0 to 7.
constexpr std::size_t effect_players = 8;

// Keys without a core counterpart give nothing. Only the letters depend on modifiers; Escape,
// Return, the arrows and the rest map whatever else is held.
std::optional<core::Key> core_key(int key, Qt::KeyboardModifiers modifiers) {
    // A letter with Ctrl, Alt or Meta is a shortcut (Ctrl+C copies), never a table action.
    constexpr Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool plain = !(modifiers & shortcut);
    switch (key) {
    case Qt::Key_F:
        return plain ? std::optional(core::Key::F) : std::nullopt;
    case Qt::Key_C:
        return plain ? std::optional(core::Key::C) : std::nullopt;
    case Qt::Key_R:
        return plain ? std::optional(core::Key::R) : std::nullopt;
    case Qt::Key_Escape:
        return core::Key::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return core::Key::Return;
    case Qt::Key_Tab:
        return core::Key::Tab;
    case Qt::Key_Backspace:
        return core::Key::Backspace;
    case Qt::Key_Space:
        return core::Key::Space;
    case Qt::Key_Up:
        return core::Key::UpArrow;
    case Qt::Key_Down:
        return core::Key::DownArrow;
    case Qt::Key_Left:
        return core::Key::LeftArrow;
    case Qt::Key_Right:
        return core::Key::RightArrow;
    case Qt::Key_PageUp:
        return core::Key::PageUp;
    case Qt::Key_PageDown:
        return core::Key::PageDown;
    case Qt::Key_Home:
        return core::Key::Home;
    case Qt::Key_End:
        return core::Key::End;
    default:
        return std::nullopt;
    }
}

// Keys reach the core whichever item has the focus.
class KeyFilter : public QObject {
public:
    explicit KeyFilter(QtDevice& device) : m_device(device) {}

protected:
    // Repeats of a held key are dropped, so one press gives one key_down(). The event is then
    // passed on, so the focused item can still receive it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key_event = static_cast<QKeyEvent*>(event);
            if (auto key = core_key(key_event->key(), key_event->modifiers());
                key && !key_event->isAutoRepeat())
                m_device.key_down(*key);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QtDevice& m_device;
};

// Needs an existing QGuiApplication. A font file that is missing or unreadable only logs a warning
// and leaves the default font in place.
void load_interface_font(const std::filesystem::path& assets_root) {
    const auto file = assets_root / "fonts" / "wqy-microhei.ttc";
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        log_warning("interface font missing: " + file.string());
        return;
    }
    QFont font(families.first());
    font.setHintingPreference(QFont::PreferNoHinting);
    QGuiApplication::setFont(font);
}

} // namespace

FrontEnd::FrontEnd(ClientOptions options, WindowMode mode)
    : m_options(std::move(options)), m_mode(mode),
      m_device(m_window, mode == WindowMode::Screenshot ? WindowFit::KeepSize : WindowFit::FitScreen) {}

WindowPresentation window_presentation(const std::vector<std::string>& arguments) {
    return has_flag(arguments, "--windowed") ? WindowPresentation::Windowed : WindowPresentation::FullScreen;
}

FrontEnd::~FrontEnd() {
    // Listeners go before what they use: window signals and the volume subscription stop first,
    // the shared objects let go of audio and device while both still exist, and the overlays leave
    // before the runtime. The same steps serve a half-built object when create() fails.
    m_window_events.reset();
    m_volumes.reset();
    present::SoundManager::instance().attach(nullptr);
    present::Screen::instance().set_device(nullptr);
    m_overlays.reset();
    m_runtime.reset();
}

std::unique_ptr<FrontEnd> FrontEnd::create(const std::vector<std::string>& arguments, WindowMode mode,
                                           std::string& error) {
    // The constructor is private, so make_unique cannot reach it. The object stays at one heap
    // address, which keeps the hooks' references to self valid after the pointer is returned.
    std::unique_ptr<FrontEnd> front(new FrontEnd(client_options_from(arguments), mode));
    FrontEnd& self = *front;
    load_interface_font(self.m_options.assets_root);
    self.m_window.setTitle(QStringLiteral("Hold'em"));
    // The first run is vertical: a portrait window until start-up says otherwise.
    self.m_window.resize(mode == WindowMode::Screenshot ? QSize(720, 1280) : QSize(540, 960));

    self.m_audio =
        std::make_unique<QtAudio>(self.m_options.assets_root, effect_players,
                                  mode == WindowMode::Screenshot ? AudioOutput::Silent : AudioOutput::Device);
    auto& sounds = present::SoundManager::instance();
    sounds.attach(self.m_audio.get());
    sounds.set_lobby_background(present::lobby_music_clip());
    present::Screen::instance().set_device(&self.m_device);

    FrontEndHooks hooks;
    // m_view is null until the view is made below, so an orientation set during the runtime's
    // creation reaches only the device.
    hooks.set_orientation = [&self](bool horizontal) {
        const auto layout = horizontal ? present::LayoutMode::Horizontal : present::LayoutMode::Vertical;
        present::ResolutionController::SetOriantation(self.m_device, layout);
        if (self.m_view)
            self.m_view->set_layout(layout);
    };
    hooks.play_start_sound = [] { present::SoundManager::instance().PlaySFX(present::login_start_clip()); };
    hooks.play_lobby_music = [] { present::SoundManager::instance().PlayLobbyBGM(); };
    hooks.stop_timer_sound = [] { present::SoundManager::instance().StopSFX("Timer"); };

    // A copy, because the runtime's options are moved away while m_options is read again below and
    // in show().
    ClientOptions runtime_options = self.m_options;
    if (mode == WindowMode::Screenshot) {
        runtime_options.http = &self.m_offline_http;
        runtime_options.websockets = &self.m_offline_websockets;
    }
    self.m_runtime =
        ClientRuntime::create(std::move(runtime_options), self.m_device, std::move(hooks), error);
    if (!self.m_runtime)
        return nullptr;
    // The web lane belongs to the runtime's loop, so it can be connected only now. Offline calls
    // made during creation have waited in the client and are handed over here.
    self.m_offline_http.deliver_through(core::post_to_web_lane(self.m_runtime->loop().inbox()));

    self.m_view = new SceneView(self.m_runtime->scenes(), self.m_runtime->loop().input(),
                                self.m_options.assets_root, self.m_window.contentItem());
    self.m_view->setSize(self.m_window.size());
    self.m_overlays =
        std::make_unique<ControlOverlays>(self.m_engine, *self.m_window.contentItem(), *self.m_view);
    // Comes after the view is made, because a resize calls straight into m_view.
    self.wire_window_events();
    // Every screen opens with the saved volumes, as if each carried a GameSoundCheck.
    self.m_volumes = self.m_runtime->scenes().on_scene_started([](core::Scene&) {
        // With no audio attached or no saved data, the volumes stay as they are.
        if (auto* audio = present::SoundManager::instance().audio())
            if (const auto& settings = core::GameData::instance().clientSaveData)
                present::apply_saved_volumes(*settings, *audio);
    });
    return front;
}

void FrontEnd::wire_window_events() {
    // Either signal applies both dimensions, so a resize that changes width and height runs this
    // twice, each time with the window's current size.
    const auto fit = [this] { m_view->setSize(m_window.size()); };
    QObject::connect(&m_window, &QWindow::widthChanged, m_window_events.get(), fit);
    QObject::connect(&m_window, &QWindow::heightChanged, m_window_events.get(), fit);
    m_lifecycle.follow(m_window, *m_window_events);
    m_key_filter = std::make_unique<KeyFilter>(m_device);
    m_window.installEventFilter(m_key_filter.get());
}

void FrontEnd::show() {
    if (window_presentation(m_options.arguments) == WindowPresentation::Windowed) {
        m_window.show();
    } else {
        // At the screen's own resolution; the geometry too, for a desktop without a window manager.
        if (const QScreen* screen = m_window.screen())
            m_window.setGeometry(screen->geometry());
        m_window.showFullScreen();
    }
    m_screen_awake.emplace();
}

void FrontEnd::frame(double seconds) {
    // Offscreen frames are driven from a loop of our own: let the window apply its resizes and
    // exposes between them, as the event loop does for a shown window.
    if (m_mode == WindowMode::Screenshot)
        QCoreApplication::processEvents();
    // The model moves first, so the view shows this frame's result and not that of the frame
    // before.
    m_runtime->tick(seconds);
    m_device.end_frame();
    sync_view();
}

void FrontEnd::sync_view() {
    // Each scene belongs to one layout by its name; the start-up scene follows the saved choice.
    if (const core::Scene* active = m_runtime->scenes().active_scene()) {
        // A name with neither prefix leaves the layout as it last was, whether from the
        // orientation hook or an earlier scene.
        if (active->name().starts_with("H_"))
            m_view->set_layout(present::LayoutMode::Horizontal);
        else if (active->name().starts_with("V_"))
            m_view->set_layout(present::LayoutMode::Vertical);
    }
    // The refresh precedes the other two: the camera takes the viewport, and the overlays the draw
    // list, that the view holds after it.
    m_view->refresh();
    present::SecondCamera::instance().camera().viewport = m_view->viewport();
    m_overlays->sync();
}

} // namespace holdem::app
