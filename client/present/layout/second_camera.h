#pragma once

#include "client/core/singleton.h"
#include "client/present/layout/viewport.h"

namespace holdem::present {

// A camera as the renderer knows one: the area of the screen it draws into.
struct Camera {
    ViewportRect viewport;
};

// `SecondCamera`: the process-wide camera that overlay canvases (tournament lobby, character
// choice, hand history) draw with, so they share the main view's fixed-aspect area.
class SecondCamera : public core::Singleton<SecondCamera> {
public:
    Camera& camera() { return m_camera; }

private:
    Camera m_camera;
};

} // namespace holdem::present
