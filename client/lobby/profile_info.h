#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <string>
#include <vector>

namespace holdem::core {
class Image;
class Label;
struct GameData;
} // namespace holdem::core

namespace holdem::lobby {

// `Info`: the profile panel: who the player is, level and experience, record, and the wallet.
//
// Nodes below the panel: ID, Name, Country, Point, Record, Level, ExpPercent (labels), LevelIcon
// (image), ExpProgressBar (a filled image), CashLabel, MileageLabel, PointLabel (labels).
class Info : public core::Component {
public:
    std::vector<std::string> Bind(core::GameData& data);
    // Fills the panel from the session.
    void Setting();

    // The level emblems, level 1 first; the lobby shows them too.
    std::vector<std::string> m_LevelEmblems;

    // Progress within the level: 0 to 1, 0 when the level has no span.
    static double progress(double point, double prev_required, double required);
    // "{0} W   /   {1} L      {2} %" with the share of wins, truncated.
    static std::string record_text(int wins, int losses);
    // The emblem for a level: level 1 the first, a level below 1 too, a level past the list the last.
    std::string emblem_for(int level) const;

private:
    core::GameData* m_data = nullptr;
    core::Ref<core::Label> ID;
    core::Ref<core::Label> Name;
    core::Ref<core::Label> Country;
    core::Ref<core::Label> Point;
    core::Ref<core::Label> Record;
    core::Ref<core::Label> Level;
    core::Ref<core::Label> ExpPercent;
    core::Ref<core::Image> m_LevelIcon;
    core::Ref<core::Image> m_ExpProgressBar;
    core::Ref<core::Label> m_CashLabel;
    core::Ref<core::Label> m_MileageLabel;
    core::Ref<core::Label> m_PointLabel;
};

} // namespace holdem::lobby
