#pragma once

#include <optional>

namespace holdem::app {

// Keeps the screen from blanking or locking while the game runs, through the desktop's screen
// saver service; without one the screen may sleep, which is logged once.
class ScreenAwake {
public:
    ScreenAwake();
    ~ScreenAwake();
    ScreenAwake(const ScreenAwake&) = delete;
    ScreenAwake& operator=(const ScreenAwake&) = delete;

    bool holding() const { return m_cookie.has_value(); }

private:
    std::optional<unsigned> m_cookie;
};

} // namespace holdem::app
