/*
 * Puts seat views on the seat nodes of a table scene and hands them out by view index. attach
 * builds the whole set in one pass; after that view, missing and show_odds go through player and
 * other, and a seat the scene lacks is skipped or returned as null.
 */
#include "client/table/seats/seat_views.h"

#include "client/core/scene/node.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"

namespace holdem::table {

SeatViews SeatViews::attach(core::Node& root, const SeatServices& services) {
    SeatViews views;
    if (core::Node* seat = root.find_by_name(PlayerScript::root_name))
        views.m_player = core::ref_of(seat->add<PlayerScript>(services));
    else
        log_warning(root.name() + ": no node " + std::string(PlayerScript::root_name));
    // Counting stops at the first gap, which keeps each view's position equal to the number in its
    // node's name. With otherPlayer_0, otherPlayer_1 and otherPlayer_3 in the scene, only the
    // first two get a view.
    for (int k = 0;; ++k) {
        core::Node* seat = root.find_by_name(std::string(OtherPlayerScript::root_prefix) + std::to_string(k));
        if (!seat)
            break;
        views.m_others.push_back(core::ref_of(seat->add<OtherPlayerScript>(services)));
    }
    return views;
}

PlayerScript* SeatViews::player() const {
    return m_player.get();
}

OtherPlayerScript* SeatViews::other(int view_index) const {
    if (view_index < 0 || view_index >= other_count())
        return nullptr;
    return m_others[static_cast<std::size_t>(view_index)].get();
}

SeatView* SeatViews::view(int view_index) const {
    if (view_index == local_view_index)
        return player();
    return other(view_index);
}

std::vector<std::string> SeatViews::missing() const {
    std::vector<std::string> all;
    auto collect = [&all](const SeatView* seat) {
        if (!seat)
            return;
        // The seat's node name goes in front because the seats share view names.
        for (const auto& name : seat->missing())
            all.push_back(seat->node().name() + ": " + name);
    };
    collect(player());
    for (int k = 0; k < other_count(); ++k)
        collect(other(k));
    return all;
}

void SeatViews::show_odds(int view_index, std::string_view text, core::Color colour) {
    // The cast gives both branches one pointer type, which the conditional needs.
    SeatView* seat = view_index == local_view_index ? static_cast<SeatView*>(player()) : other(view_index);
    if (seat)
        seat->show_odds(text, colour);
}

} // namespace holdem::table
