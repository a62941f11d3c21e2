#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <string>
#include <vector>

namespace holdem::core {
class Button;
}

namespace holdem::lobby {

class Lobby;

// `GameData.Attendance`: today unclaimed (the login's 1), shown unclaimed on a board, claimed.
inline constexpr int attendance_unclaimed = 1;
inline constexpr int attendance_shown_unclaimed = -1;
inline constexpr int attendance_claimed = 0;

// `Lobby_Attendance`: the daily attendance board on the `Attendance` node, a row of day cells with
// today's claimable once for the day's reward. Built the first time it is shown in a lobby.
//
// Nodes below the board: Day (the cells, day 1 first; each cell's child 1 is its stamp, whose child 0
// is the check mark), ToDay (the claim button: child 0 its look, and a skeletal-animation child
// whose first clip plays on a claim), AttendanceClose.
// A claim counts only once the server confirms it.
class Lobby_Attendance : public core::Component {
public:
    // Binds the views and hooks the buttons up; the names that were missing.
    std::vector<std::string> Bind(Lobby& lobby);

    // Shows the board, building it the first time.
    void Show();
    void ToDayFunction(core::Node& claimButton);
    void Cancle();

    bool IsAni = false;
    bool claiming() const { return m_claiming; }
    bool shown() const;

private:
    void Build();
    core::Sequence claim(core::NodeRef claimButton);
    static void show_stamp(core::Node& cell);

    Lobby* m_lobby = nullptr;
    core::NodeRef Day;
    core::Ref<core::Button> ToDay;
    bool m_built = false;
    bool m_claiming = false;
    std::vector<core::Subscription> m_clicks;
};

} // namespace holdem::lobby
