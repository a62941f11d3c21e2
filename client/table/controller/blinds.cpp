// The blinds and antes of a new hand, and the stack list the bet sizing reads.
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::table {
namespace {

namespace event = protocol::event;

} // namespace

// Handles the answer to SetBlind and ignores one that arrives when no blinds were asked for. The
// cards are requested before the blinds are charged, and on_card_setting accepts them only while
// the round is still at its start.
void HoldemMainScript::on_set_blind(const Json& payload) {
    if (!IsAllready)
        return;
    CardSet();
    BlindSetting(payload);
}

void HoldemMainScript::CardSet() {
    queue(event::CardSetting);
    log_info("SendEmit :CardSetting");
}

void HoldemMainScript::BlindPay() {
    if (auto* sounds = m_sounds.get())
        sounds->PlayBackgroundSound(core::Match_BGM_List::Victory);
    queue(event::Blind_Pay);
    log_info("SendEmit :Blind Pay");
}

// Charges in a fixed order: posted blinds, then the big blind, then the small one, as the later
// charges look at what the earlier ones recorded. With a blind of 100, one seat posting and both
// blinds paid by other seats, the pot opens at 100 + 100 + 50 = 250.
void HoldemMainScript::BlindSetting(const Json& event) {
    auto& data = m_services.data;
    // 1.
    PrevChips = 0;
    IsTournamentEnd = false;
    IsChangeRoom = false;
    // Lowered for the hand now starting, so that the next wait_for_table_clear has to ask again
    // rather than pass on the old answer.
    IsRoomTableClear = false;
    // 2.
    UserMoneyListUpdate(event);
    // 3.
    DOB_List.clear();
    // The index carries the role for the rest of the method: 0 dealer, 1 big blind, 2 small blind,
    // so the order of the names below must stay. A seat without a view stays empty here and is
    // left out of DOB_List, which may then hold fewer than three entries.
    std::optional<int> views[3];
    const char* roles[] = {"Dealer", "BBlind", "SBlind"};
    for (int k = 0; k < 3; ++k) {
        views[k] = view_of_seat(json_int(event, roles[k]), std::string("Set Blind ") + roles[k]);
        if (views[k])
            DOB_List.push_back(*views[k]);
    }
    // Must be stored before the captions and charges below, which read the blind from the session
    // data and not from the event.
    data.Room_Blind = json_long(event, "BlindMoney");
    if (views[0])
        DealerChipMove(*views[0]);
    // 4.
    show_new_hand_buttons();
    // 5 to 7.
    std::vector<int> posted_views;
    // Posted seats go first because their entries in posted_views, and the amounts recorded for
    // them, are what stop the two blind charges from taking a second payment.
    std::int64_t sum = post_blinds(event, posted_views);
    if (views[1])
        sum += charge_big_blind(*views[1]);
    if (views[2])
        sum += charge_small_blind(*views[2], posted_views);
    // 8.
    log_info("Blind Log = " + json_text(event, "Blind"));
    if (core::Label* label = pot.POTTableMoneyUI.get())
        if (core::Node* badge = label->node().parent())
            badge->set_active(true);
    pot.POTMoneyAction(sum);
}

void HoldemMainScript::show_new_hand_buttons() {
    // The zero means that nothing has been put in yet. These captions come before the charges so
    // that charge_local_blind can replace them when the local seat posts a whole blind.
    const auto captions = core::CustomFunction::Text_Transform(m_services.data.Room_Blind, 0);
    actionString[1] = captions.check_or_call;
    actionString[2] = captions.bet_or_raise;
    actionButtonSprites = {actionSprite[6], actionSprite[5], actionSprite[7]};
    show_pre_action_toggles(true);
}

// Returns the total for the pot and lists the seats that posted. An entry without a view adds
// nothing, any other adds one whole blind, and an event without a list gives 0.
std::int64_t HoldemMainScript::post_blinds(const Json& event, std::vector<int>& posted_views) {
    const std::int64_t blind = m_services.data.Room_Blind;
    const Json& posted = json_member(event, "PBlind");
    if (!posted.is_array())
        return 0;
    std::int64_t sum = 0;
    for (const Json& entry : posted) {
        const auto view = view_of_seat(json_int(entry), "Set Blind PBlind");
        if (!view)
            continue;
        posted_views.push_back(*view);
        if (*view == local_view) {
            charge_local_blind(blind, BlindKind::PostBlind);
        } else if (OtherPlayerScript* other = opponent(*view)) {
            other->BlindMoneySetting(*view, blind, "PB");
            other->TableMoneyAction(blind);
            // A non-zero amount here doubles as the mark that this seat has paid, which both blind
            // charges test.
            other->PreveChips = blind;
        }
        sum += blind;
    }
    return sum;
}

std::int64_t HoldemMainScript::charge_big_blind(int view) {
    const std::int64_t blind = m_services.data.Room_Blind;
    if (view == local_view) {
        // BlindSetting zeroed this at the start of the hand, so a non-zero value means the local
        // seat has already posted; returning 0 keeps the pot total from counting it twice.
        if (PrevChips != 0)
            return 0;
        charge_local_blind(blind, BlindKind::ByAmount);
        return blind;
    }
    OtherPlayerScript* other = opponent(view);
    // A big blind restored by a snapshot has paid already.
    if (!other || other->PreveChips != 0)
        return 0;
    other->BlindMoneySetting(view, blind, "BB");
    other->TableMoneyAction(blind);
    other->PreveChips = blind;
    core::set_text(bB, "Big Blind : " + std::to_string(blind));
    return blind;
}

std::int64_t HoldemMainScript::charge_small_blind(int view, const std::vector<int>& posted_views) {
    // A player who posted out of turn and is also the small blind pays once.
    if (std::find(posted_views.begin(), posted_views.end(), view) != posted_views.end())
        return 0;
    // Whole-number division drops the odd chip: a blind of 25 gives a small blind of 12.
    const std::int64_t half = m_services.data.Room_Blind / 2;
    if (view == local_view) {
        if (PrevChips != 0)
            return 0;
        // This does not go through charge_local_blind, whose captions stand for a bet already
        // matched. After half a blind there is still an amount to call, so the captions from
        // show_new_hand_buttons remain.
        if (auto* seat = player()) {
            seat->BlindMoneySetting(half, BlindKind::ByAmount);
            seat->TableMoneyAction(half, PrevChips, TableMoneyKind::Blind);
        }
        // Updated after the seat has been handed the previous amount, which TableMoneyAction takes
        // alongside the new one.
        PrevChips = half;
        return half;
    }
    OtherPlayerScript* other = opponent(view);
    if (!other || other->PreveChips != 0)
        return 0;
    other->BlindMoneySetting(view, half, "SB");
    other->TableMoneyAction(half);
    other->PreveChips = half;
    core::set_text(sB, "Small Blind : " + std::to_string(half));
    return half;
}

// The local seat posts a whole blind: the captions for a bet already matched, its label and
// stack counted out, and the amount in front of the seat.
void HoldemMainScript::charge_local_blind(std::int64_t blind, BlindKind kind) {
    const auto captions = core::CustomFunction::Text_Transform(blind, blind);
    actionString[1] = captions.check_or_call;
    actionString[2] = captions.bet_or_raise;
    actionButtonSprites = {actionSprite[6], actionSprite[5], actionSprite[7]};
    if (auto* seat = player()) {
        seat->BlindMoneySetting(blind, kind);
        seat->TableMoneyAction(blind, PrevChips, TableMoneyKind::Blind);
    }
    PrevChips = blind;
}

// Rebuilds the list from the stacks in the event, adding back what each seat has in front of it:
// 900 left with 100 put in is listed as 1,000. The list is emptied first, so an event without
// stacks leaves it empty; entries that are not numbers or have no view are passed over.
void HoldemMainScript::UserMoneyListUpdate(const Json& event) {
    const Json& money = json_member(event, "UserMoney");
    userMoneyList.clear();
    if (!money.is_object())
        return;
    for (const auto& [key, value] : money.items()) {
        if (!value.is_number())
            continue;
        const auto view = view_of_seat(key, "UserMoney");
        if (!view)
            continue;
        double put_in = 0;
        if (*view == local_view)
            put_in = static_cast<double>(PrevChips);
        else if (const OtherPlayerScript* other = opponent(*view))
            put_in = static_cast<double>(other->PreveChips);
        const double chips = value.get<double>();
        // Seats are listed by view number plus one, so a reader of the list has to subtract one to
        // get back to a view.
        userMoneyList.push_back(
            {*view + 1, core::CustomFunction::Decimal_Point(chips, put_in, core::Combine::Add)});
    }
    // Largest stack first; equal stacks keep the order in which they were read.
    std::stable_sort(userMoneyList.begin(), userMoneyList.end(),
                     [](const SeatMoney& a, const SeatMoney& b) { return a.value > b.value; });
}

// Clears the amounts in front of the occupied opponents' seats. Zeroing PreveChips also removes
// the mark by which the blind charges see a seat as paid. The local seat's PrevChips is left
// alone.
void HoldemMainScript::AntePay() {
    for (int view = 0; view < seats.other_count(); ++view) {
        OtherPlayerScript* other = opponent(view);
        if (!other || other->myIndex < 0)
            continue;
        other->TableMoneyAction(0);
        other->MoveChipsObject(0);
        other->PreveChips = 0;
    }
}

} // namespace holdem::table
