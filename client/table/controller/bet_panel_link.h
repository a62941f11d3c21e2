#pragma once

#include "client/table/betting/bet_panel_host.h"
#include "client/table/betting/cap_notice.h"
#include "client/table/controller/holdem_main_script.h"

namespace holdem::table {

// The controller's side of the panels' BetPanelHost: its own values under the names the panels
// use, which the controller's fields of the same names would otherwise hide.
class BetPanelLink final : public BetPanelHost {
public:
    BetPanelLink(HoldemMainScript& table, core::FrameLoop& loop)
        : m_table(table), m_notice(loop, table.Notice) {}

    double MAX() const override { return m_table.MAX; }
    void SetChips(std::int64_t chips) override { m_table.Chips = chips; }
    std::int64_t CurrentPotMoney() const override { return m_table.pot.CurrentPotMoney; }
    std::int64_t PrevChips() const override { return m_table.PrevChips; }
    bool BettingSliderSound() const override { return m_table.BettingSliderSound; }
    void SetBettingSliderSound(bool played) override { m_table.BettingSliderSound = played; }
    void NoticeOn() override { m_notice.NoticeOn(); }
    void SetPreActionTogglesShown(bool shown) override { m_table.show_pre_action_toggles(shown); }
    void OnClickActionButton(int button) override { m_table.OnClickActionButton(button); }

private:
    HoldemMainScript& m_table;
    CapNotice m_notice;
};

} // namespace holdem::table
