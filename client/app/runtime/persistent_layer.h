#pragma once

#include "client/core/config/endpoints.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/ref.h"

namespace holdem::core {
class SceneManager;
class TestTextField;
class Time;
} // namespace holdem::core

namespace holdem::net {
class NoticeBanner;
}

namespace holdem::present {
class LoadingCircle;
}

namespace holdem::app {

struct PersistentLayerServices {
    core::SceneManager& scenes;
    net::NoticeBanner& notices;
    core::Time& time;
    const core::EndpointSettings& endpoints;
};

// What the layer made that the rest of the client uses.
struct PersistentLayer {
    // Fits the full-screen parts to each scene's canvas as it starts, so they follow the layout.
    core::Subscription canvas_fit;
    core::Ref<present::LoadingCircle> busy_indicator;
    // Empty unless the developer tools are on.
    core::Ref<core::TestTextField> log_panel;
};

// What every screen shows above its own scene, created once in the process-wide scene from the
// templates "NoticeBanner", "LoadingCircle" and, with the developer tools on, "TestTextField":
// the operator-notice banner (bound to `notices`), the busy indicator's overlay, circle and chip,
// and the debug log panel with the developer controls.
PersistentLayer build_persistent_layer(const PersistentLayerServices& services);

} // namespace holdem::app
