/*
 * Runs the daily attendance board from showing it to claiming today's reward. Bind comes first,
 * because the other methods reach the game data through the lobby it stores. Show builds the cells
 * once, stamping past days and moving the claim button into today's cell. A click there starts the
 * claim sequence, which waits for the server, updates the money and ends by stamping the cell.
 */
#include "client/lobby/lobby_attendance.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/session/game_data.h"
#include "client/lobby/lobby.h"
#include "client/lobby/web_answer.h"
#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/endpoints.h"

namespace holdem::lobby {

std::vector<std::string> Lobby_Attendance::Bind(Lobby& lobby) {
    m_lobby = &lobby;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    Day = views.node("Day");
    ToDay = views.get<core::Button>("ToDay");
    // Dropping the old subscriptions first keeps a second Bind from hooking the buttons up twice.
    m_clicks.clear();
    if (ToDay)
        m_clicks.push_back(ToDay->on_click().subscribe([this] {
            if (ToDay)
                ToDayFunction(ToDay->node());
        }));
    if (auto close = views.get<core::Button>("AttendanceClose"))
        m_clicks.push_back(close->on_click().subscribe([this] { Cancle(); }));
    return views.missing();
}

bool Lobby_Attendance::shown() const {
    return node().active_self();
}

void Lobby_Attendance::Show() {
    node().set_active(true);
    if (!m_built)
        Build();
}

void Lobby_Attendance::Build() {
    m_built = true;
    auto& data = m_lobby->services().data;
    if (ToDay)
        ToDay->node().set_active(false);
    // Today is claimable while the login said so, also on a board built again in a later lobby.
    const bool claimable =
        data.Attendance == attendance_unclaimed || data.Attendance == attendance_shown_unclaimed;
    const std::vector<core::Node*> cells = Day ? Day->children() : std::vector<core::Node*>();
    // AttendanceCount is the index of today's cell. With a count of 3 and today claimable, cells 0
    // to 2 get stamps and cell 3 gets the button; once claimed, cells 0 to 3 are all stamped. A
    // count beyond the last cell just ends the loop.
    for (int i = 0; i <= data.AttendanceCount && i < static_cast<int>(cells.size()); ++i) {
        core::Node& cell = *cells[static_cast<std::size_t>(i)];
        if (i == data.AttendanceCount && claimable) {
            if (ToDay) {
                ToDay->node().set_parent(cell);
                ToDay->node().set_position({0, 0, 0});
                ToDay->node().set_active(true);
            }
            break;
        }
        show_stamp(cell);
    }
    if (data.Attendance == attendance_unclaimed)
        data.Attendance = attendance_shown_unclaimed;
}

void Lobby_Attendance::show_stamp(core::Node& cell) {
    core::Node* stamp = cell.child(1);
    if (!stamp)
        return;
    stamp->set_active(true);
    if (core::Node* check = stamp->child(0))
        check->set_active(true);
}

// Clicks are ignored while an answer is awaited (m_claiming) and while the claim animation plays
// (IsAni), so one day cannot send two claims at once.
void Lobby_Attendance::ToDayFunction(core::Node& claimButton) {
    if (m_claiming || IsAni)
        return;
    const auto& services = m_lobby->services();
    if (services.play_push)
        services.play_push();
    m_lobby->set_busy(true);
    m_claiming = true;
    sequences().start(claim(claimButton.ref()));
}

// The button is held as a NodeRef because it may be gone after either co_await, so it is tested
// again before each use.
core::Sequence Lobby_Attendance::claim(core::NodeRef claimButton) {
    const auto& services = m_lobby->services();
    auto& data = services.data;
    core::HttpForm form;
    form.push_back({"uuid", data.User_UniqueID.value_or("")});
    std::optional<Json> answer;
    co_await answer_within(services.screen.loop, services.web,
                           data.Sever.value_or("") + protocol::path::ProcessAttendance, std::move(form),
                           web_answer_wait_seconds, answer);
    m_claiming = false;
    // Only a claim the server confirmed counts; without an answer the day stays claimable.
    const Json result = answer ? operation_of(*answer, protocol::path::ProcessAttendance) : Json();
    const bool claimed = json_int(result, "retCode") == protocol::code(protocol::AttendanceCode::Claimed);
    if (claimed) {
        data.User_Total_Money += json_long(result, "Reward");
        // AttendanceCount stays unchanged: a board built later with Attendance at 0 stamps today's
        // cell as well.
        data.Attendance = attendance_claimed;
    }
    m_lobby->set_busy(false);
    if (!claimed) {
        log_info(answer ? "attendance: the claim was refused: " + json_text(result, "retCode")
                        : std::string("attendance: the claim got no answer"));
        co_return;
    }
    // The reward is already booked here, so a missing button only skips the animation and the
    // stamp.
    if (!claimButton)
        co_return;
    IsAni = true;
    if (core::Node* look = claimButton->child(0))
        look->set_active(false);
    // Without a skeleton or a clip the wait is zero seconds and the stamp follows at once.
    double duration = 0;
    if (auto* skeleton = claimButton->get_in_children<core::SkeletalAnimation>()) {
        skeleton->node().set_active(true);
        if (!skeleton->clips().empty()) {
            const core::AnimationClip clip = skeleton->clips().front();
            skeleton->play(clip.name, core::AnimationLoop::Once);
            duration = clip.duration;
        }
    }
    co_await core::wait_seconds(duration);
    if (claimButton) {
        claimButton->set_active(false);
        if (core::Node* cell = claimButton->parent())
            show_stamp(*cell);
    }
    IsAni = false;
}

// Closing is refused while the claim animation plays, so the board stays up until the stamp is
// set.
void Lobby_Attendance::Cancle() {
    if (IsAni)
        return;
    node().set_active(false);
    auto& data = m_lobby->services().data;
    if (data.testNews == 1)
        data.testNews = 2;
}

} // namespace holdem::lobby
