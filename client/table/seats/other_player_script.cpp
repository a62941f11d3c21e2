/*
 * Plays one opponent's turn, blinds, bets and wins as sequences that advance a frame at a time
 * over the seat's views. The stack is held in Other_Info, so the money sequences count a copy of
 * it on the label and write the stored value when the count ends. The entry can vanish while a
 * sequence waits, so it is looked up again before that write. PreveChips links the actions of a
 * street: it decides whether a bet is new, is updated after the amount has been counted, and goes
 * back to 0 in Restart.
 */
#include "client/table/seats/other_player_script.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/table/pot/money_ticker.h"
#include "common/log.h"

#include <algorithm>

namespace holdem::table {
namespace {

using core::CustomFunction;
using core::N0;

// The ring is full this long before the time runs out.
constexpr double ring_early = 0.2;
constexpr int last_male_character = 6;

std::string_view blind_tag(std::string_view Blind) {
    if (Blind == "PB")
        return "<color=#1DDB16>PB</color>";
    if (Blind == "BB")
        return "<color=#FF5E00>BB</color>";
    // Any word other than "PB" and "BB" is labelled as the small blind.
    return "<color=#FF5E00>SB</color>";
}

// A word outside the known actions counts as moving chips, since just these two are excluded.
bool moves_chips(std::string_view action) {
    return action != "CHECK" && action != "FOLD";
}

} // namespace

std::string_view action_colour_tag(std::string_view action) {
    if (action == "CHECK" || action == "CALL")
        return "<color=#42A5F5>";
    if (action == "BET")
        return "<color=#009688>";
    if (action == "RAISE")
        return "<color=#CDDC39>";
    if (action == "ALLIN")
        return "<color=#FF9800>";
    if (action == "FOLD")
        return "<color=#969696>";
    return "";
}

int gender_of_character(int character) {
    // Character 6 gives 0 and character 7 gives 1.
    return character > last_male_character ? 1 : 0;
}

OtherPlayerScript::OtherPlayerScript(SeatServices services) : SeatView(std::move(services)) {}

void OtherPlayerScript::bind_own(core::ViewBinder& views) {
    information = views.node("information");
    emtpyInfo = views.node("emtpyInfo");
    for (std::size_t k = 0; k < receivedBackCard.size(); ++k)
        receivedBackCard[k] = views.node("receivedBackCard_" + std::to_string(k));
    myTurnObj = views.node("myTurnObj");
}

// The pointer reaches into Other_Info and is null when the view has no opponent. Sequences must
// not keep it across a wait: they copy the amount they need or search again.
const std::pair<std::string, std::int64_t>* OtherPlayerScript::info(int index) const {
    const auto found = data().Other_Info.find(index);
    return found == data().Other_Info.end() ? nullptr : &found->second;
}

bool OtherPlayerScript::squeeze_shown() const {
    return core::shown(table().dragCanvas);
}

// Other_Info must already hold the entry for Index. Without it both indices are still stored, but
// the name, stack and gender stay as they were.
void OtherPlayerScript::OtherSet(int Index, int OriginIndex, int Character) {
    origin_Index = OriginIndex;
    myIndex = Index;
    enable_view(percent, false);
    const auto* entry = info(Index);
    if (!entry)
        return;
    core::set_text(nameLabel, entry->first);
    core::set_text(moneyLabel, N0(entry->second));
    gender = gender_of_character(Character);
}

void OtherPlayerScript::OtherDisConnectSet() {
    // With -1 the later lookups through myIndex are meant to find no opponent. The entry in
    // Other_Info is not erased here.
    myIndex = -1;
    enable_view(percent, false);
    core::set_shown(tableMoenyParent, false);
    core::set_text(nameLabel, "");
    core::set_text(moneyLabel, "0");
    core::set_shown(sitOutLabel, false);
    core::set_shown(bookingLabel, false);
    // OtherSet does not switch these two panels back, so showing the occupied one again is up to
    // the code that seats a player.
    core::set_shown(information, false);
    core::set_shown(emtpyInfo, true);
}

void OtherPlayerScript::Restart() {
    // Clearing the flag lets a running timer leave its loop on its next pass and empty the ring
    // itself, so the ring is not touched here.
    IsTimer = false;
    IsFold = false;
    PreveChips = 0;
    core::set_shown(myTurn, false);
    core::set_shown(myTurnObj, false);
    show_turn_sprite(0);
    core::set_text(tableMoney, "0");
    enable_view(percent, false);
    core::set_shown(tableMoenyParent, false);
    enable_view(rank_Text, false);
    enable_view(myAction, false);
    if (const auto* entry = info(myIndex)) {
        core::set_text(nameLabel, entry->first);
        core::set_text(moneyLabel, N0(entry->second));
    }
    set_colour(moneyLabel, money_colour);
    hide_hand_cards();
    // The faces revealed in the last hand are replaced by the back picture, so that they do not
    // reappear when the cards are next shown.
    for (const auto& card : handCard)
        if (core::Image* image = card.get())
            image->set_sprite(table().backCardSprite);
    for (const auto& back : receivedBackCard)
        core::set_shown(back, false);
    if (rank_Text)
        rank_Text->node().set_scale({0, 0, 1});
    set_colour(nameBox, core::Color{});
}

core::SequenceHandle OtherPlayerScript::StartTimer(double bettingTime, double _time) {
    // The old timer is stopped first, because two of them would write the same ring and share
    // IsTimer. IsTimer has to be true when the new sequence runs; otherwise it skips its loop and
    // just empties the ring.
    m_timer.stop();
    if (services().set_busy)
        services().set_busy(false);
    m_timer = sequences().start(timer(bettingTime, _time));
    return m_timer;
}

core::Sequence OtherPlayerScript::timer(double bettingTime, double _time) {
    const core::Time& time = services().loop.time();
    double elapsed = _time;
    double last = time.real_time();
    // A turn of 0.2 s or less shows a full ring at once rather than divide by nothing.
    const double full_at = bettingTime - ring_early;
    while (IsTimer) {
        // For a turn of 13 s the ring is full at 12.8 s, so 6.4 s elapsed gives a fill of 0.5. A
        // timer started with _time above 0 opens with the ring already partly filled.
        if (core::Image* ring = timerImage.get())
            ring->set_fill_amount(full_at > 0 ? elapsed / full_at : 1.0);
        // Elapsed time is summed from real time between passes, so a slow frame makes the ring
        // jump ahead instead of lengthening the turn.
        elapsed += time.real_time() - last;
        last = time.real_time();
        if (elapsed > bettingTime)
            IsTimer = false;
        co_await core::next_frame();
    }
    if (core::Image* ring = timerImage.get())
        ring->set_fill_amount(0);
    co_await core::next_frame();
}

core::SequenceHandle OtherPlayerScript::ShowAction(int Index, std::string Action, std::int64_t Prev_Betting,
                                                   std::int64_t Prev_PlayerMoney) {
    return sequences().start(show_action(Index, std::move(Action), Prev_Betting, Prev_PlayerMoney));
}

// The action word is taken by value because the sequence outlives the call that started it and
// still needs the text after its waits.
core::Sequence OtherPlayerScript::show_action(int Index, std::string Action, std::int64_t Prev_Betting,
                                              std::int64_t Prev_PlayerMoney) {
    if (Action == "FOLD")
        IsFold = true;
    const std::string label = std::string(action_colour_tag(Action)) + Action + "</color>";
    core::set_text(nameLabel, label);
    // This must come before PreveChips and the stored stack change: the badge compares the new
    // total with the old one, and the chip sound is given the stack from before the action.
    TableMoneyAction(Prev_Betting);
    if (moves_chips(Action))
        MoveChipsObject(Prev_Betting);

    if (core::SkeletalAnimation* animation = myAction.get()) {
        animation->set_enabled(true);
        animation->play(Action);
        // A seat that is not shown does not animate: its action does not wait on it.
        core::Ref<core::SkeletalAnimation> playing = myAction;
        co_await core::wait_until(
            [&playing] { return !playing || playing->track0_complete() || !playing->active_and_enabled(); });
        enable_view(playing, false);
    }
    // The flag is read again after the animation, so a Restart during that wait leaves the plate
    // in its normal colour.
    if (IsFold) {
        set_colour(nameBox, folded_colour);
        set_colour(moneyLabel, folded_colour);
    }
    // A check, a fold or an empty bet ends here, with the stored stack and PreveChips unchanged.
    if (!moves_chips(Action) || Prev_Betting <= 0 || !info(Index))
        co_return;

    const std::int64_t start = ticker_start(Prev_Betting);
    MoneyTicker ticker(start, Prev_Betting, action_rates, StepRounding::Nearest);
    // The stored stack has already lost PreveChips, while the ticker counts the whole street
    // total, so the earlier chips are added back. With a stack of 900, PreveChips 100 and a new
    // total of 300, the base is 1000, and the label reads 1000 less the counted amount, heading
    // for 700.
    std::int64_t shown = info(Index)->second + PreveChips - start;
    while (!ticker.done()) {
        shown -= ticker.step(delta_time());
        core::set_text(nameLabel, labelled(label, N0(ticker.value())));
        core::set_text(moneyLabel, N0(shown));
        co_await core::next_frame();
    }
    core::set_text(nameLabel,
                   labelled(label, CustomFunction::Decimal_PString(static_cast<double>(Prev_Betting))));
    // The opponent may have left during the count, so the entry is searched for anew. The stack
    // passed in by the caller replaces the counted number, which ends any difference between the
    // two.
    const auto entry = data().Other_Info.find(Index);
    if (entry == data().Other_Info.end()) {
        log_error("ShowAction: no opponent in view " + std::to_string(Index) + " for the stack " +
                  std::to_string(Prev_PlayerMoney));
    } else {
        entry->second.second = Prev_PlayerMoney;
        core::set_text(moneyLabel, N0(Prev_PlayerMoney));
    }
    // Set last, because the badge check and the starting stack above both need the previous total.
    // An action without chips leaves it alone.
    PreveChips = Prev_Betting;
}

core::SequenceHandle OtherPlayerScript::BlindMoneySetting(int Index, std::int64_t Reduce,
                                                          std::string_view Blind) {
    if (Reduce <= 0)
        return {};
    // The label is copied into a string that the sequence owns, since it is used until the count
    // ends.
    return sequences().start(blind_count(Index, Reduce, std::string(blind_tag(Blind))));
}

core::Sequence OtherPlayerScript::blind_count(int Index, std::int64_t Reduce, std::string label) {
    const auto* entry = info(Index);
    const std::int64_t stack = entry ? entry->second : 0;
    const std::int64_t start = ticker_start(Reduce);
    MoneyTicker ticker(start, Reduce, money_rates, StepRounding::Nearest);
    std::int64_t shown = stack - start;
    while (!ticker.done()) {
        shown -= ticker.step(delta_time());
        core::set_text(nameLabel, labelled(label, N0(ticker.value())));
        core::set_text(moneyLabel, N0(shown));
        co_await core::next_frame();
    }
    core::set_text(nameLabel, labelled(label, CustomFunction::Decimal_PString(static_cast<double>(Reduce))));
    // Looked up again: the opponent may have left while the blind counted.
    const auto found = data().Other_Info.find(Index);
    if (found == data().Other_Info.end())
        co_return;
    // The amount is subtracted from the stack as it stands now, not from the copy taken at the
    // start, so a change made during the count is kept.
    found->second.second -= Reduce;
    core::set_text(moneyLabel, N0(found->second.second));
}

void OtherPlayerScript::TableMoneyAction(std::int64_t Reduce) {
    // Reduce is the street's total, not the amount added. With PreveChips at 200, a total of 200
    // changes nothing, while 600 puts 600 on the badge.
    if (Reduce <= 0 || PreveChips >= Reduce)
        return;
    const auto* entry = info(myIndex);
    if (!squeeze_shown())
        play_chip_sound(Reduce, entry ? entry->second : 0);
    core::set_shown(tableMoenyParent, true);
    core::set_text(tableMoney, CustomFunction::Decimal_PString(static_cast<double>(Reduce)));
}

core::SequenceHandle OtherPlayerScript::FinalMoneySetting(const Json& JsonData, int Index,
                                                          std::int64_t Reduce) {
    const auto* entry = info(Index);
    if (Reduce <= 0 || !entry)
        return {};
    // The stack is read at the time of the call and handed over as a number, so the count has a
    // fixed base whatever happens to the entry later.
    return sequences().start(final_count(entry->second, JsonData, Index, Reduce));
}

// The hand's data is passed by value, because it is read after the last wait, when the caller's
// object may be gone.
core::Sequence OtherPlayerScript::final_count(std::int64_t winnings_from, Json JsonData, int Index,
                                              std::int64_t Reduce) {
    const std::int64_t start = ticker_start(Reduce);
    MoneyTicker ticker(start, Reduce, money_rates, StepRounding::Nearest);
    std::int64_t shown = winnings_from + start;
    while (!ticker.done()) {
        shown += ticker.step(delta_time());
        core::set_text(moneyLabel, N0(shown));
        co_await core::next_frame();
    }
    const auto found = data().Other_Info.find(Index);
    if (found == data().Other_Info.end())
        co_return;
    // Two indices meet here: Index finds the entry in Other_Info, while the end-of-hand data is
    // keyed by the server seat in origin_Index. The value read replaces the counted one.
    found->second.second = json_long(json_member(JsonData, "PlayersAllMoney"), std::to_string(origin_Index));
    core::set_text(moneyLabel, N0(found->second.second));
}

core::SequenceHandle OtherPlayerScript::MoveChipsObject(std::int64_t Reduce) {
    return throw_chips(Reduce, squeeze_shown() ? ChipMoveSound::Silent : ChipMoveSound::Play);
}

core::SequenceHandle OtherPlayerScript::MoveChipsCenter() {
    return sequences().start(move_chips_center());
}

core::Sequence OtherPlayerScript::move_chips_center() {
    co_await core::wait_seconds(bet_badge_wait);
    // The badge keeps its amount during the wait and is emptied just before it is hidden.
    core::set_text(tableMoney, "0");
    core::set_shown(tableMoenyParent, false);
    co_await core::next_frame();
}

} // namespace holdem::table
