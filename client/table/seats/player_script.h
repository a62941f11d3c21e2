#pragma once

#include "client/table/seats/seat_view.h"
#include "common/json_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace holdem::table {

// How the local seat's blind is labelled: a post blind ("PB"), or by its amount ("BB" for the big
// blind, "SB" for half of it, nothing for another amount).
enum class BlindKind { ByAmount, PostBlind };
// A blind is shown in front of the seat whatever was there before; a bet only when it adds to it.
enum class TableMoneyKind { Bet, Blind };

// `PlayerScript`: the local player's own seat: name plate, stack, the bet in front of the seat,
// the hole cards with their backs, portrait, turn marks, hand name, odds, bubbles and the action
// and win animations. The table controller calls its operations and reads and writes its views
// and fields directly. Its stack lives in `GameData::User_InGameChips`.
class PlayerScript : public SeatView {
public:
    static constexpr std::string_view root_name = "player";

    explicit PlayerScript(SeatServices services);

    std::array<core::Ref<core::Image>, 2> backCard;
    core::NodeRef myTrunObj;

    // The amount in front of the seat on this street.
    std::int64_t BetMoney = 0;
    // Folded in this hand (`Fold`).
    bool fold = false;
    // Dealt into this hand.
    bool Play = false;

    // When the seat is created: name and stack from the session, badges off. The stack is the
    // one the server seated (`User_InGameChips`), never the buy-in asked for.
    void InitParameter();
    // Clears the seat for a new hand (and clears the controller's BettingTimeOn).
    void Restart();
    void SetRank(std::string Rank);
    // The hole cards of the deal ("LCard", "RCard"), shown face up with their names.
    void CardSetting(const Json& JsonData);
    // Turns the hole cards over: the backs narrow to nothing, then the faces widen.
    core::SequenceHandle SeeMyHandCard(double cardOpenSpeed);
    // The player posts a blind: its label and the stack count the amount out.
    core::SequenceHandle BlindMoneySetting(std::int64_t Reduce, BlindKind PostBlind);
    // Shows the amount in front of the seat, with the chip sound for its share of the stack.
    void TableMoneyAction(std::int64_t Reduce, std::int64_t D_PreveChips, TableMoneyKind IsSetBlind);
    // The player's own action: the label, and for a bet or call its amount counted out.
    // PushText and PrevText are the colour-wrapped action words; Reduce the new total on this
    // street, PreveChips the controller's PrevChips before it, buttonType the button pressed
    // (2 the bet/raise button), user_money the stack when it was pressed.
    core::SequenceHandle ButtonMoneyAction(std::string PushButton, std::string PrevText, std::string PushText,
                                           std::int64_t Reduce, std::int64_t PreveChips, int buttonType,
                                           std::int64_t user_money);
    // A chip stack flies to the pot.
    core::SequenceHandle MoveChipsObject(std::int64_t Reduce);
    // The street's bet badge goes after a second.
    core::SequenceHandle MoveChipsCenter();
    // The stack counts up by a win of Reduce and ends at FinalMoney.
    core::SequenceHandle FinalMoneySetting(std::int64_t FinalMoney, std::int64_t Reduce);

private:
    void bind_own(core::ViewBinder& views) override;

    core::Sequence see_hand_card(double cardOpenSpeed);
    core::Sequence blind_count(std::int64_t Reduce, BlindKind PostBlind);
    core::Sequence button_count(std::string PushButton, std::string label, std::int64_t Reduce,
                                std::int64_t PreveChips, int buttonType, std::int64_t user_money);
    core::Sequence move_chips_center();
    core::Sequence final_count(std::int64_t FinalMoney, std::int64_t Reduce);
};

} // namespace holdem::table
