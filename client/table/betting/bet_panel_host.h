#pragma once

#include <cstdint>

namespace holdem::table {

// What the table controller gives its bet panels and its action panel: the values of its own they
// read and write, and the operations they call. The controller implements it; the panels hold it
// for as long as the table screen lives.
class BetPanelHost {
public:
    // `MAX`: the most the local player may usefully bet; negative while unset.
    virtual double MAX() const = 0;
    // `Chips`: the amount the next "Betting" packet sends.
    virtual void SetChips(std::int64_t chips) = 0;
    // `CurrentPotMoney`: the pot as last shown.
    virtual std::int64_t CurrentPotMoney() const = 0;
    // `PrevChips`: what the local seat has put in on this street. With `User_InGameChips` it makes
    // all the local chips.
    virtual std::int64_t PrevChips() const = 0;
    // `BettingSliderSound`: the panels' sound has played this turn.
    virtual bool BettingSliderSound() const = 0;
    virtual void SetBettingSliderSound(bool played) = 0;
    // `NoticeOn()`: shows the cap notice (a CapNotice).
    virtual void NoticeOn() = 0;
    // Shows or hides the two pre-action toggles.
    virtual void SetPreActionTogglesShown(bool shown) = 0;
    // `OnClickActionButton(button)`: action button 0, 1 or 2 was pressed.
    virtual void OnClickActionButton(int button) = 0;

protected:
    ~BetPanelHost() = default;
};

} // namespace holdem::table
