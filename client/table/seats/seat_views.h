#pragma once

#include "client/core/scene/ref.h"
#include "client/table/odds/odds_labels.h"
#include "client/table/seats/seat_context.h"

#include <string>
#include <vector>

namespace holdem::core {
class Node;
}

namespace holdem::table {

class OtherPlayerScript;
class PlayerScript;
class SeatView;

// The view index of the local player's own seat.
inline constexpr int local_view_index = -1;

// A table's seat views: the local seat and the opponent views in view-index order. The table
// controller makes it once its scene has started and reaches every seat through it.
class SeatViews : public OddsLabels {
public:
    SeatViews() = default;

    // Puts the local seat view on the node "player" and an opponent view on each of
    // "otherPlayer_0", "otherPlayer_1", ... found below the root, as many as there are.
    static SeatViews attach(core::Node& root, const SeatServices& services);

    // Null when the scene has no local seat.
    PlayerScript* player() const;
    // The opponent view of the index; null for an index the scene has no view for.
    OtherPlayerScript* other(int view_index) const;
    // The local seat for -1, else the opponent view; null for a view the scene lacks.
    SeatView* view(int view_index) const;
    int other_count() const { return static_cast<int>(m_others.size()); }

    // Every seat node the scene lacks, each as "<seat root>: <name>".
    std::vector<std::string> missing() const;

    // The local seat or an opponent view (0 and up); other indices are ignored.
    void show_odds(int view_index, std::string_view text, core::Color colour) override;

private:
    core::Ref<PlayerScript> m_player;
    std::vector<core::Ref<OtherPlayerScript>> m_others;
};

} // namespace holdem::table
