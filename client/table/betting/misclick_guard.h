#pragma once

#include <array>
#include <limits>
#include <string>

namespace holdem::table {

// How long an action button ignores presses once what it does has changed: long enough for a
// raise arriving under the cursor not to be called by the click meant for the check before it.
inline constexpr double misclick_guard_seconds = 0.4;

// The action buttons' meanings as last seen, each with the moment it last changed.
class MisclickGuard {
public:
    // What button 0, 1 or 2 does now ("CALL 500"). The first meaning seen is no change; any
    // later different one restarts the button's guard at `now` (seconds of real time).
    void observe(int button, const std::string& meaning, double now);
    // Whether a press at `now` may act: the button has meant the same for the guard's time.
    bool accepts(int button, double now) const;

private:
    struct Seen {
        std::string meaning;
        bool known = false;
        double changed_at = -std::numeric_limits<double>::infinity();
    };
    std::array<Seen, 3> m_buttons;
};

} // namespace holdem::table
