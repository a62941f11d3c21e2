/*
 * Fills the profile panel's labels and images from the session data. `Bind` finds the views and
 * keeps a pointer to the data, and `Setting` then copies the current values across, so it has to
 * be called again whenever they change. The level bar, the win record and the emblem choice are
 * worked out by helpers that need no views.
 */
#include "client/lobby/profile_info.h"

#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/custom_function.h"

#include <algorithm>
#include <cmath>

namespace holdem::lobby {

using core::set_text;

// The data is kept by pointer, not copied, so it must outlive the panel's use of it; until this
// has run, `Setting` does nothing.
std::vector<std::string> Info::Bind(core::GameData& data) {
    m_data = &data;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    ID = views.get<core::Label>("ID");
    Name = views.get<core::Label>("Name");
    Country = views.get<core::Label>("Country");
    Point = views.get<core::Label>("Point");
    Record = views.get<core::Label>("Record");
    Level = views.get<core::Label>("Level");
    ExpPercent = views.get<core::Label>("ExpPercent");
    m_LevelIcon = views.get<core::Image>("LevelIcon");
    m_ExpProgressBar = views.get<core::Image>("ExpProgressBar");
    m_CashLabel = views.get<core::Label>("CashLabel");
    m_MileageLabel = views.get<core::Label>("MileageLabel");
    m_PointLabel = views.get<core::Label>("PointLabel");
    return views.missing();
}

double Info::progress(double point, double prev_required, double required) {
    // Equal bounds would divide by zero. Otherwise 150 points between 100 and 300 give 50 / 200 =
    // 0.25.
    if (required == prev_required)
        return 0;
    const double r = (point - prev_required) / (required - prev_required);
    // `clamp` would let a NaN through, so that is tested first; points outside the level's bounds
    // end up at 0 or 1.
    return std::isnan(r) ? 0 : std::clamp(r, 0.0, 1.0);
}

std::string Info::record_text(int wins, int losses) {
    // Widened before adding, so that two large counts cannot overflow an int.
    const std::int64_t played = std::int64_t{wins} + losses;
    // 2 wins and 1 loss give 200.0 / 3 = 66.67, shown as 66.
    const std::int64_t rate = wins == 0 || played == 0 ? 0 : static_cast<std::int64_t>(wins * 100.0 / played);
    return std::to_string(wins) + " W   /   " + std::to_string(losses) + " L      " + std::to_string(rate) +
           " %";
}

std::string Info::emblem_for(int level) const {
    if (m_LevelEmblems.empty())
        return "";
    // Level 1 is entry 0; with 10 emblems, level 12 gives 11 and is held to entry 9. The 64-bit
    // subtraction keeps even the lowest int from overflowing.
    const auto entry = std::clamp<std::int64_t>(std::int64_t{level} - 1, 0,
                                                static_cast<std::int64_t>(m_LevelEmblems.size()) - 1);
    return m_LevelEmblems[static_cast<std::size_t>(entry)];
}

void Info::Setting() {
    if (!m_data)
        return;
    const core::GameData& data = *m_data;
    // The player's own texts, shown as written.
    set_text(ID, core::escape_rich_text(data.User_WebID.value_or("")));
    set_text(Name, core::escape_rich_text(data.User_Name.value_or("")));
    set_text(Country, core::escape_rich_text(data.User_Country.value_or("")));
    set_text(Point, core::CustomFunction::Decimal_PString(data.User_Point));
    set_text(Level, "LV " + std::to_string(data.User_Level));
    const double r = progress(data.User_Point, data.User_PrevRequiredPoint, data.User_RequiredPoint);
    // The cast truncates, so 0.999 reads 99 % and 100 % appears only when the level's span is
    // filled.
    set_text(ExpPercent, std::to_string(std::min(100, static_cast<int>(r * 100))) + " %");
    if (m_ExpProgressBar)
        m_ExpProgressBar->set_fill_amount(r);
    set_text(m_CashLabel, std::to_string(data.User_Cash));
    set_text(m_MileageLabel, std::to_string(data.User_PlayerBoll));
    set_text(m_PointLabel, std::to_string(data.User_GoodsPoint));
    // With no emblems loaded the image keeps its sprite rather than being given an empty name.
    if (m_LevelIcon && !m_LevelEmblems.empty())
        m_LevelIcon->set_sprite(emblem_for(data.User_Level));
    set_text(Record, record_text(data.User_Win, data.User_Lose));
}

} // namespace holdem::lobby
