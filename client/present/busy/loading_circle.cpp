/*
 * Animates a busy indicator with two sequences that advance once per frame. On() shows Canvas and
 * starts both: circle_loop turns Circle until stopped, and chip_flip gives Chip one half turn.
 * circle_loop starts a new flip after each full turn, and Off() stops both and hides Canvas. Views
 * that are not bound are skipped.
 */
#include "client/present/busy/loading_circle.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/view_binder.h"

#include <algorithm>

namespace holdem::present {

using namespace core;

namespace {

// Without a frame loop the step is zero, so the angles stand still.
double frame_delta() {
    FrameLoop* loop = FrameLoop::current();
    return loop ? loop->time().delta_time() : 0.0;
}

} // namespace

void LoadingCircle::awake() {
    // Only a root node is registered; one with a parent is left alone.
    if (SceneManager* scenes = SceneManager::current(); scenes && node().parent() == nullptr)
        scenes->keep_across_scenes(node());
}

void LoadingCircle::bind_view(ViewBinder& views) {
    Canvas = views.node("Canvas");
    Circle = views.node("Circle");
    Chip = views.node("Chip");
}

void LoadingCircle::apply_dim() {
    if (!Canvas || Canvas->child_count() == 0)
        return;
    // Dimfloat runs on a 0 to 255 scale: 51 gives an alpha of 0.2.
    if (auto* dim = Canvas->child(0)->get<Image>())
        dim->set_color({0, 0, 0, static_cast<double>(Dimfloat) / 255.0});
}

void LoadingCircle::On() {
    // A second On while running restarts the pair instead of adding another.
    m_circle.stop();
    m_chip.stop();
    Loop = true;
    apply_dim();
    if (Canvas)
        Canvas->set_active(true);
    m_circle = sequences().start(circle_loop());
    m_chip = sequences().start(chip_flip());
}

void LoadingCircle::Off() {
    // A changed dim value lasts only until the indicator is turned off.
    Dimfloat = default_dim;
    Loop = false;
    m_circle.stop();
    m_chip.stop();
    if (Canvas)
        Canvas->set_active(false);
}

Sequence LoadingCircle::circle_loop() {
    while (true) {
        co_await next_frame();
        if (!Loop)
            co_return;
        m_circle_angle += circle_degrees_per_second * frame_delta();
        if (m_circle_angle <= -360) {
            // The overshoot is dropped: -363 restarts at 0, not at -3.
            m_circle_angle = 0;
            m_chip.stop();
            m_chip = sequences().start(chip_flip());
        }
        if (Circle) {
            Vec3 rotation = Circle->rotation();
            rotation.z = m_circle_angle;
            Circle->set_rotation(rotation);
        }
    }
}

Sequence LoadingCircle::chip_flip() {
    // Applied again with every flip, so a Dimfloat changed while running shows from the next flip.
    apply_dim();
    const double start = Chip ? Chip->rotation().y : 0.0;
    double turned = 0;
    while (turned > -180) {
        co_await next_frame();
        if (!Loop)
            co_return;
        // The clamp ends the flip on exactly half a turn: -175 with a step of -10 stops at -180.
        // The next flip starts from the angle reached here.
        turned = std::max(-180.0, turned + chip_degrees_per_second * frame_delta());
        if (Chip) {
            Vec3 rotation = Chip->rotation();
            rotation.y = start + turned;
            Chip->set_rotation(rotation);
        }
    }
}

} // namespace holdem::present
