#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/listeners.h"
#include "client/core/scene/ref.h"
#include "client/core/screen/open_screens.h"
#include "client/core/screen/view_binder.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

class Button;
class FrameLoop;
class Scene;

// What every screen is given, whatever else its own services hold.
struct ScreenContext {
    FrameLoop& loop;
    OpenScreens& open_screens;
};

// The base of every screen controller: a component on its scene's host node (see screen_host)
// that lives exactly as long as its scene. When attached it binds its views once (bind), joins
// the open screens and runs opened(). Its handlers are subscriptions and its waits are
// sequences; both end with the screen.
class Screen : public Component {
public:
    ~Screen() override;

    void awake() final;

    const std::string& scene_name() const { return m_scene_name; }

protected:
    explicit Screen(ScreenContext context);

    // Looks up every node the screen uses, once.
    virtual void bind(ViewBinder& views) = 0;
    // After binding: the screen's opening steps.
    virtual void opened() {}

    FrameLoop& loop() const { return m_context.loop; }

    // Handlers released with the screen.
    void keep(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
    void every_frame(std::function<void()> update);
    void on_click(const Ref<Button>& button, std::function<void()> handler);
    template <class... Args>
    void on(Listeners<Args...>& listeners, std::function<void(Args...)> handler) {
        keep(listeners.subscribe(std::move(handler)));
    }

private:
    ScreenContext m_context;
    std::weak_ptr<std::vector<Screen*>> m_open_list;
    std::string m_scene_name;
    std::vector<Subscription> m_subscriptions;
};

// The node a screen controller sits on: the scene's "Canvas" root, or a new root named
// `fallback_name` when the scene has none.
Node& screen_host(Scene& scene, std::string_view fallback_name);

} // namespace holdem::core
