#pragma once

#include "client/core/config/endpoints.h"
#include "client/core/frame/subscription.h"

namespace holdem::core {
class SceneManager;
class Time;
} // namespace holdem::core

namespace holdem::net {
class NoticeBanner;
}

namespace holdem::app {

struct PersistentLayerServices {
    core::SceneManager& scenes;
    net::NoticeBanner& notices;
    core::Time& time;
    const core::EndpointSettings& endpoints;
};

// What every screen shows above its own scene, created once in the process-wide scene from the
// templates "NoticeBanner", "LoadingCircle" and, with the developer tools on, "TestTextField":
// the operator-notice banner (bound to `notices`), the busy indicator's overlay, circle and chip,
// and the debug log panel with the developer controls. The returned hook fits the full-screen
// parts to each scene's canvas as it starts, so they follow the layout.
core::Subscription build_persistent_layer(const PersistentLayerServices& services);

} // namespace holdem::app
