/*
 * Ties a screen controller to its scene: awake() settles the scene name, binds the views, joins
 * the open list and then calls opened(). OpenScreens::is_open filters that list on each search,
 * and the destructor leaves it.
 */
#include "client/core/screen/screen.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"

namespace holdem::core {

bool OpenScreens::is_open(const Screen& screen) const {
    if (screen.node().destroy_pending())
        return false;
    const Scene* scene = screen.node().root().scene();
    // A node tree in no scene has no unload to wait for, so its screen counts as open.
    return !scene || !m_scenes.unloading(*scene);
}

Screen::Screen(ScreenContext context) : m_context(context) {
    run_sequences_on(context.loop);
}

Screen::~Screen() {
    // The lock fails when OpenScreens went first, and then there is no list to leave.
    if (auto open = m_open_list.lock())
        std::erase(*open, this);
    m_subscriptions.clear();
}

void Screen::awake() {
    Scene* scene = node().root().scene();
    m_scene_name = scene ? scene->name() : node().name();
    ViewBinder views(node(), m_scene_name);
    bind(views);
    // Joined after bind and before opened(), so opened() can already find this screen.
    m_open_list = m_context.open_screens.add(*this);
    opened();
}

void Screen::every_frame(std::function<void()> update) {
    keep(m_context.loop.add_update(std::move(update)));
}

void Screen::on_click(const Ref<Button>& button, std::function<void()> handler) {
    if (button)
        on(button->on_click(), std::move(handler));
}

Node& screen_host(Scene& scene, std::string_view fallback_name) {
    if (Node* canvas = scene.find("Canvas"))
        return *canvas;
    return scene.add_root(std::string(fallback_name));
}

} // namespace holdem::core
