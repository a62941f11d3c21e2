#pragma once

#include "client/table/seats/seat_view.h"
#include "common/json_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace holdem::table {

// `OtherPlayerScript`: one opponent's seat, empty or occupied. The opponent's name and stack live
// in `GameData::Other_Info` under this view's index (`myIndex`); the views read them from there and
// write the stack back after a blind or an action. The turn timer runs inside the view.
class OtherPlayerScript : public SeatView {
public:
    // View k's root is "otherPlayer_<k>".
    static constexpr std::string_view root_prefix = "otherPlayer_";

    explicit OtherPlayerScript(SeatServices services);

    // The occupied-seat panel and the empty-seat panel.
    core::NodeRef information;
    core::NodeRef emtpyInfo;
    // The small face-down cards shown once the opponent is dealt in.
    std::array<core::NodeRef, 2> receivedBackCard;
    core::NodeRef myTurnObj;

    // The turn timer runs; clearing it ends the timer.
    bool IsTimer = false;
    bool IsFold = false;
    // The voice set of the opponent's action sounds: 0 male, 1 female.
    int gender = 0;
    // The opponent's server seat.
    int origin_Index = 0;
    // This view's index, the opponent's key in Other_Info; -1 while the seat is empty.
    int myIndex = -1;
    // What the opponent has put in on this street so far.
    std::int64_t PreveChips = 0;
    // Cleared by the table controller when it seats a player; nothing else reads it.
    bool Destroying = false;

    // A player is seated in this view: name and stack from Other_Info, and the voice by the
    // character (0-11: the female characters are those above 6).
    void OtherSet(int Index, int OriginIndex, int Character);
    // The seat is emptied.
    void OtherDisConnectSet();
    // Clears the view for a new hand.
    void Restart();
    void SetCharacter2DByFold(bool isFold) { SetCharacterImageByFold(isFold); }
    // The opponent's turn ring over bettingTime seconds of real time, from _time seconds in; full
    // 0.2 s before the time runs out. It ends when IsTimer is cleared (by the controller, or by the
    // timer when the time has run out). A new timer on the view replaces a running one.
    core::SequenceHandle StartTimer(double bettingTime, double _time);
    // An opponent's action: the coloured label, the bet badge and chips, the animation, then the
    // amount counted out. Prev_Betting is the opponent's total on this street, Prev_PlayerMoney
    // its stack after the action.
    core::SequenceHandle ShowAction(int Index, std::string Action, std::int64_t Prev_Betting,
                                    std::int64_t Prev_PlayerMoney);
    // A posted blind; Blind is "PB", "BB" or "SB".
    core::SequenceHandle BlindMoneySetting(int Index, std::int64_t Reduce, std::string_view Blind);
    // Shows the bet in front of the seat when it adds to PreveChips, with its chip sound.
    void TableMoneyAction(std::int64_t Reduce);
    // The stack counts up by a win of Reduce, then takes the hand's final stack from
    // "PlayersAllMoney" of the end-of-hand data.
    core::SequenceHandle FinalMoneySetting(const Json& JsonData, int Index, std::int64_t Reduce);
    // A chip stack flies to the pot (silently while the squeeze overlay is shown).
    core::SequenceHandle MoveChipsObject(std::int64_t Reduce);
    // The street's bet badge is emptied and goes after a second.
    core::SequenceHandle MoveChipsCenter();

private:
    void bind_own(core::ViewBinder& views) override;
    bool squeeze_shown() const;
    const std::pair<std::string, std::int64_t>* info(int index) const;

    core::Sequence timer(double bettingTime, double _time);
    core::Sequence show_action(int Index, std::string Action, std::int64_t Prev_Betting,
                               std::int64_t Prev_PlayerMoney);
    core::Sequence blind_count(int Index, std::int64_t Reduce, std::string label);
    core::Sequence final_count(std::int64_t winnings_from, Json JsonData, int Index, std::int64_t Reduce);
    core::Sequence move_chips_center();

    core::SequenceHandle m_timer;
};

// The action word's colour tag ("CHECK" and "CALL" blue, "BET" teal, ...); "" for another word.
std::string_view action_colour_tag(std::string_view action);
// The voice set of a character: 1 (female) above character 6.
int gender_of_character(int character);

} // namespace holdem::table
