/*
 * Runs the betting from the table's side: server events move the turn, chips and captions, and the
 * local turn runs as a sequence, frame by frame, until an action is sent. A press, a pre-selected
 * toggle or the expired clock goes through OnClickActionButton, which settles the action word and
 * amount and starts the sequence that shows the result. playState and context.BettingTimeOn gate
 * the turn: a press counts only while both say so, and clearing the second ends the clock. Bet
 * amounts are totals for the street, so they include PrevChips, the part already in.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/net/session/radis_connect.h"
#include "client/table/betting/action_panel.h"
#include "client/table/betting/bet_amounts.h"
#include "client/table/betting/betting_panel.h"
#include "client/table/controller/bet_panel_link.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/controller/table_motion.h"
#include "client/table/controller/turn_marks.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/scene_settings.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <algorithm>
#include <cmath>

namespace holdem::table {
namespace {

namespace event = protocol::event;

// Stands for an event without "PlayerIndex", which Betting takes as the start of a street and not
// as a player's action.
constexpr int no_action = -99;
// Shares of the turn's length: in a 13 second turn the timer sound comes after 3.9 seconds and the
// "Thinking" message after 6.5; in an 8 second turn after 2.4 and 4.
constexpr double thinking_share = 0.5;
constexpr double timer_sound_share = 0.3;
// The ring is full this long before the turn runs out.
constexpr double ring_lead_seconds = 0.2;
// A pre-selected action waits this long into the turn.
constexpr double pre_action_delay_seconds = 1.0;
constexpr core::Color folded_cards{100 / 255.0, 100 / 255.0, 100 / 255.0, 1};
constexpr core::Color folded_name_box{150 / 255.0, 150 / 255.0, 150 / 255.0, 1};
constexpr core::Color folded_name_box_faded{150 / 255.0, 150 / 255.0, 150 / 255.0, 150 / 255.0};

// Lets the caller choose the value for an absent member, so that absence can be told from seat 0.
int seat_member(const Json& event, std::string_view member, int missing) {
    return event.contains(member) ? json_int(event, member) : missing;
}

std::string coloured(std::string_view word) {
    return std::string(action_colour_tag(word)) + std::string(word) + "</color>";
}

} // namespace

// The link has to exist before the panels, since each Bind is given a reference to it. Both street
// panels share that one link, and so the same amounts and flags in this controller.
void HoldemMainScript::bind_betting_panels() {
    m_bet_link = std::make_unique<BetPanelLink>(*this, loop());
    if (core::Node* panel = actionPanel.get()) {
        const auto* pictures = panel->get<ActionPanelPictures>();
        m_action_panel = &panel->add<ActionPanel>();
        // A node without pictures still gets a working panel, with an empty set of sprites.
        m_action_panel->Bind(*m_bet_link, pictures ? pictures->sprites : ActionPanelSprites{});
    }
    for (const core::NodeRef& node : {bettingPanel, bettingPanel_After_Preflop})
        if (core::Node* panel = node.get())
            panel->add<BettingPanel>().Bind(m_services.data, *m_bet_link, m_sounds);
}

// Null both when no street panel is current and when its node carries no BettingPanel, so callers
// check just once.
BettingPanel* HoldemMainScript::bet_panel() const {
    return curPanel ? curPanel->get<BettingPanel>() : nullptr;
}

// The highest street total the local seat can reach: 200 already in and 1800 behind give 2000.
// Bets are compared with this sum, not with the stack alone.
std::int64_t HoldemMainScript::all_local_chips() const {
    return PrevChips + m_services.data.User_InGameChips;
}

// Copies the captions only, so it has to follow each change to actionString that should be seen.
void HoldemMainScript::refresh_action_panel() {
    if (!m_action_panel)
        return;
    for (std::size_t k = 0; k < actionString.size(); ++k)
        core::set_text(m_action_panel->actionText[k], actionString[k]);
}

// Takes one server event through its steps in order: who left or acted, the pot, then whose turn
// is next. The amounts to match are updated before the local turn starts, because the call label
// and the minimum bet are worked out from them at the end.
void HoldemMainScript::Betting(const Json& event) {
    auto& data = m_services.data;
    const std::string playerbet = json_text(event, "playerbet");
    const int player_index = seat_member(event, "PlayerIndex", no_action);
    // Step 1.
    if (playerbet == event::DisConnect) {
        call_hook(m_services.hooks.DisConnect, "DisConnect (a player leaves)", *this, event);
        // Only the leaving of the seat whose turn it was goes on to the later steps, which pass
        // the turn. For any other seat the hook's work is enough and the running turn stays as it
        // is.
        const auto gone = view_of_seat(player_index, "Betting DisConnect");
        if (!gone || *gone != Crrent_Index)
            return;
    } else if (player_index == no_action) {
        // Step 2; the captions follow the street's amount to call.
        UserMoneyListUpdate(event);
        // Set before the captions, which compare it with what the local seat has in.
        TableTopChip = json_long(event, "user_betchip");
        const auto captions = core::CustomFunction::Text_Transform(PrevChips, TableTopChip);
        actionString[1] = captions.check_or_call;
        actionString[2] = captions.bet_or_raise;
        actionButtonSprites = {actionSprite[6], actionSprite[5], actionSprite[7]};
        refresh_action_panel();
    } else if (const auto actor = view_of_seat(player_index, "Betting PlayerIndex")) {
        // Step 3.
        if (*actor == local_view) {
            data.User_InGameChips = json_long(event, "PlayerChip");
            // The echo of the local action is the street's commitment as the server took it.
            PrevChips = json_long(event, "user_betchip");
            if (auto* seat = player())
                core::set_text(seat->moneyLabel, core::N0(data.User_InGameChips));
        } else {
            show_opponent_action(*actor, event);
        }
        TableTopChip = json_long(event, "TopMoney");
    }
    // Step 4.
    if (event.contains("TableChip"))
        pot.POTMoneyAction(json_long(event, "TableChip"));
    // Step 5.
    const auto next = view_of_seat(seat_member(event, "Index", -1), "Betting Index");
    // An event that names no next seat has still updated chips and pot above, but leaves the turn
    // where it was.
    if (!next)
        return;
    // Remembered for opponents and the local seat alike, since the DisConnect step compares
    // against it.
    Crrent_Index = *next;
    if (*next != local_view) {
        if (OtherPlayerScript* other = opponent(*next)) {
            other->IsTimer = true;
            show_turn_marks(*other, context, other->myTurnObj);
            other->StartTimer(bettingTime, 0);
        }
        return;
    }
    // Step 6.
    Betting(0.0);
    const auto* seat = player();
    // The label appears only when there is something to match and chips to match it with; after a
    // check caption, a fold or with an empty stack it is left alone.
    if (seat && !seat->fold && data.User_InGameChips > 0 && actionString[1] == "CALL")
        CallMoney(TableTopChip);
    const std::int64_t minimum = min_bet_value(player_index, json_long(event, "user_betchip"),
                                               json_long(event, "TopMoney"), data.Room_Blind);
    // Both panels get the minimum, whichever is current, so a change of street panel cannot leave
    // an old value behind.
    for (const core::NodeRef& node : {bettingPanel, bettingPanel_After_Preflop})
        if (auto* panel = node ? node->get<BettingPanel>() : nullptr)
            panel->MinBetValue = minimum;
}

// Shows what an opponent did. The local captions are rebuilt first, and this happens even when the
// seat has no view, because the opponent's bet changes what the local player would be doing: a
// check can become a call.
void HoldemMainScript::show_opponent_action(int view, const Json& event) {
    const auto captions = core::CustomFunction::Text_Transform(PrevChips, json_long(event, "TopMoney"));
    actionString[1] = captions.check_or_call;
    actionString[2] = captions.bet_or_raise;
    actionButtonSprites = {actionSprite[6], actionSprite[5], actionSprite[7]};
    refresh_action_panel();
    show_pre_action_toggles(true);
    OtherPlayerScript* other = opponent(view);
    if (!other)
        return;
    other->IsTimer = false;
    hide_turn_marks(*other, context, other->myTurnObj);
    const std::string action = action_word(json_text(event, "playerbet"));
    // No action sound plays while the squeeze is open, nor for a word that names no sound in the
    // list; the rest of the action is shown regardless.
    if (!squeeze_open())
        if (const auto sound = core::enum_from_name<core::Action_SFX_List>(action); sound && m_sounds)
            m_sounds->PlayActionSound(*sound, other->gender);
    if (action == "FOLD") {
        // Also read when the local player opens the bet panel: folded opponents are passed over in
        // the search for MAX.
        other->IsFold = true;
        other->SetCharacter2DByFold(true);
    }
    other->ShowAction(view, action, json_long(event, "user_betchip"), json_long(event, "PlayerChip"));
}

// Starts the local turn at startTime seconds into its clock. A call during a running turn does
// nothing, so a repeated event cannot give the player fresh time.
void HoldemMainScript::Betting(double startTime) {
    if (playState == core::PLAYSTATE_Type::BETTING)
        return;
    if (m_services.data.Room_FastSpeed) {
        bettingTime = 8.0;
        log_info("게임 속도 빠름 :8초");
    } else {
        bettingTime = 13.0;
        log_info("게임 속도 보통 :13초");
    }
    playState = core::PLAYSTATE_Type::BETTING;
    refresh_action_panel();
    if (m_action_panel)
        m_action_panel->SetInteractable(true);
    else
        set_action_panel_usable(true);
    time = startTime;
    // Must be set before the clock starts, because its loop ends as soon as it finds this false.
    context.BettingTimeOn = true;
    if (auto* seat = player())
        show_turn_marks(*seat, context, seat->myTrunObj);
    play_main(core::MainPlaying_SFX_List::Myturn);
    // Only one clock may run: two would both add to time and shorten the turn.
    m_turn_clock.stop();
    m_turn_clock = sequences().start(betting_clock());
}

// The turn's clock, one pass a frame. It does not send an action itself but presses buttons
// through OnClickActionButton, and it ends when something clears context.BettingTimeOn. The two
// local flags make the message and the sound come once a turn.
core::Sequence HoldemMainScript::betting_clock() {
    auto& clock = loop().time();
    bool thinking_sent = false;
    bool timer_played = false;
    while (context.BettingTimeOn) {
        co_await core::next_frame();
        // The turn may have ended during the wait, by a press for example; nothing more may be
        // sent or played for it then.
        if (!context.BettingTimeOn)
            break;
        if (!thinking_sent && time > thinking_share * bettingTime) {
            thinking_sent = true;
            RadisShoot(1, "Thinking");
        }
        if (!timer_played && time > timer_sound_share * bettingTime) {
            timer_played = true;
            play_main(core::MainPlaying_SFX_List::Timer);
        }
        // Time is no longer advanced past this point, so the test stays true on each later frame
        // until the fold has gone out.
        if (time > bettingTime) {
            // With the bet panel open this cancels it; the fold follows on the next frame.
            OnClickActionButton(0);
        } else {
            // In a 13 second turn the ring fills over 12.8 seconds, so half of it is reached at
            // 6.4.
            if (auto* seat = player(); seat && seat->timerImage)
                seat->timerImage->set_fill_amount(time / (bettingTime - ring_lead_seconds));
            time += clock.delta_time();
        }
        if (!context.BettingTimeOn || time <= pre_action_delay_seconds)
            continue;
        // Fold is tested first and wins if both are set. The press clears both toggles, so a
        // choice is used once.
        if (FoldToggle())
            OnClickActionButton(0);
        else if (CallToggle())
            OnClickActionButton(1);
    }
    end_turn_clock();
    queue(event::BETTNIG_TIMER_OFF);
}

// Shared by the clock's normal end and by ServerFold, which stops the clock from outside.
// Returning to WAIT is what lets the next local turn start, as Betting refuses while the state is
// still BETTING.
void HoldemMainScript::end_turn_clock() {
    if (m_sounds)
        m_sounds->TimeOn = false;
    time = 0;
    if (auto* seat = player())
        hide_turn_marks(*seat, context, seat->myTrunObj);
    playState = core::PLAYSTATE_Type::WAIT;
}

// The single way in for all presses of the local turn. With the bet panel closed the buttons fold,
// check or call, and open the panel; with it open they cancel, call and confirm. Presses outside
// the turn or with another number are ignored, which also stops a second press after SendBetting.
void HoldemMainScript::OnClickActionButton(int button) {
    if (playState != core::PLAYSTATE_Type::BETTING || !context.BettingTimeOn || button < 0 || button > 2)
        return;
    auto& data = m_services.data;
    // Provisional: the branches below replace it where the caption is not the word to send, as
    // with "OK" or an all-in.
    actionType = actionString[static_cast<std::size_t>(button)];
    const std::int64_t all = all_local_chips();
    BettingPanel* panel = bet_panel();
    if (panel && panel->IsOpen()) {
        if (button == 0) {
            close_bet_panel();
        } else if (button == 2) {
            // Only all the local chips make an all-in: at the cap with chips behind, the bet or
            // raise goes with the capped amount.
            if (Chips >= all)
                actionType = "ALLIN";
            else if (Chips == panel->MinBetValue)
                actionType = "CALL";
            else
                actionType = PrevActionType;
            SendBetting();
        } else {
            // The amount is a street total capped at the local chips: with 600 to match and 2000
            // in all it is 600, with only 500 in all it is 500 and goes as an all-in.
            Chips = actionString[1] == "CHECK" ? 0 : std::min(TableTopChip, all);
            if (Chips > 0 && Chips >= all)
                actionType = "ALLIN";
            SendBetting();
        }
    } else if (button == 0) {
        if (data.Room_Type == "Tournament") {
            ++data.FoldCount;
            log_info("GameData.FoldCount = " + std::to_string(data.FoldCount));
        }
        // SendBetting comes before the seat is marked as folded, and it reads Chips, so the zero
        // has to be in place first.
        Chips = 0;
        SendBetting();
        fold_local_seat();
        set_menu_buttons(true, true);
        RadisShoot(0, "FOLD");
    } else if (button == 1) {
        Chips = std::min(TableTopChip, all);
        if (actionString[1] == "CHECK") {
            RadisShoot(0, "CHECK");
            Chips = 0;
        } else if (Chips >= all) {
            actionType = "ALLIN";
            RadisShoot(0, "ALLIN");
        } else {
            RadisShoot(0, "CALL");
        }
        SendBetting();
    } else {
        // MAX starts as the local total and is replaced by the first entry, from the second on,
        // whose seat has not folded. Slot 0 is the local seat and slot n is opponent view n - 1; a
        // slot without a view counts as folded.
        MAX = static_cast<double>(all);
        for (std::size_t k = 1; k < userMoneyList.size(); ++k) {
            const int slot = userMoneyList[k].slot;
            const OtherPlayerScript* other = slot > 0 ? opponent(slot - 1) : nullptr;
            const bool folded = slot == 0 ? (player() && player()->fold) : (!other || other->IsFold);
            if (!folded) {
                MAX = userMoneyList[k].value;
                break;
            }
        }
        // Saved now because the caption turns into "OK" while the panel is open, and the
        // confirming press needs the word "BET" or "RAISE" again.
        PrevActionType = actionString[2];
        open_bet_panel();
        RadisShoot(0, actionString[2] == "BET" ? "BET" : "RAISE");
    }
    // The stack is handed over as it is now, since the server's echo may change it while the
    // animation plays.
    m_betting_action = sequences().start(show_betting_action(Chips, button, data.User_InGameChips));
    set_FoldToggle(false);
    set_CallToggle(false);
}

// Expects MinBetValue to be set already, which Betting does at the start of the turn, and the
// caption still to be the bet or raise word, which is copied to the panel.
void HoldemMainScript::open_bet_panel() {
    BettingPanel* panel = bet_panel();
    if (!panel)
        return;
    core::set_text(panel->betOrRaiseText, actionString[2]);
    panel->Open();
    const std::int64_t all = all_local_chips();
    panel->SetMaxBetValue(std::min(all, bet_cap));
    // Starts at twice the minimum if the chips reach that far: a minimum of 200 gives 400 with
    // 2000 chips, but 300 with only 300.
    panel->SetBettingValue(static_cast<double>(std::min(2 * panel->MinBetValue, all)));
}

void HoldemMainScript::close_bet_panel() {
    if (BettingPanel* panel = bet_panel(); panel && panel->IsOpen()) {
        panel->Close();
        panel->SetBettingValue(0);
    }
    // Reset even when no panel was open, so no limit from an earlier opening remains.
    MAX = -1;
}

// Ends the local turn and sends the action. Callers set actionType and Chips first; both are read
// here, and the action words are cleared at the end. The clock is not stopped but finds
// BettingTimeOn false and finishes by itself.
void HoldemMainScript::SendBetting() {
    context.BettingTimeOn = false;
    if (m_action_panel)
        m_action_panel->SetInteractable(false);
    else
        set_action_panel_usable(false);
    if (m_sounds)
        m_sounds->TimeOn = false;
    queue(event::TimerOFF);
    log_info("SendEmit :  TimerOFF");
    m_services.session.SocketEmit(event::Betting, {actionType, Chips});
    CallMoney(0);
    close_bet_panel();
    // Puts back the caption that reads "CANCEL" while the bet panel is open. The display sequence
    // relies on it to tell a sent fold from a cancel.
    actionString[0] = "FOLD";
    BettingSliderSound = false;
    actionType.clear();
    PrevActionType.clear();
}

// Updates captions and seat after a press. Opening the panel or cancelling it changes captions
// only; a sent action also shows sound, chips and animation. The arguments are copies, so they
// hold across the wait.
core::Sequence HoldemMainScript::show_betting_action(std::int64_t chips, int button, std::int64_t stack) {
    std::string pressed = actionString[static_cast<std::size_t>(button)];
    BettingPanel* panel = bet_panel();
    // The panel was just opened: the old caption is kept in PrevButton, to be restored by a cancel
    // or shown as the action on "OK".
    if (button == 2 && pressed != "OK") {
        actionString[0] = "CANCEL";
        actionString[2] = "OK";
        PrevButton = pressed;
        refresh_action_panel();
        co_return;
    }
    if (button == 0 && pressed == "CANCEL") {
        actionString[0] = "FOLD";
        actionString[2] = PrevButton;
    } else if (PlayerScript* seat = player()) {
        // What the seat had in before this action: the echo may change PrevChips meanwhile.
        const std::int64_t before = PrevChips;
        if (panel && chips == panel->MinBetValue)
            PrevButton = "CALL";
        // The same total as all_local_chips, from the values before the action: 200 in and 1800
        // behind make 2000 an all-in. Both words change, so it holds for the call button and for
        // "OK".
        if (chips >= before + stack)
            pressed = PrevButton = "ALLIN";
        const std::string& word = button == 2 ? PrevButton : pressed;
        if (const auto sound = core::enum_from_name<core::Action_SFX_List>(word); sound && m_sounds)
            m_sounds->PlayActionSound(*sound, m_services.data.User_Gender);
        const std::string pressed_label = coloured(pressed);
        const std::string prev_label = coloured(PrevButton);
        seat->TableMoneyAction(chips, before, TableMoneyKind::Bet);
        if (word != "CHECK" && word != "FOLD") {
            // With the action made, the captions return to those for nothing in and nothing to
            // match, and the pre-selection toggles come back.
            seat->MoveChipsObject(chips);
            const auto captions = core::CustomFunction::Text_Transform(0, 0);
            actionString[1] = captions.check_or_call;
            actionString[2] = captions.bet_or_raise;
            actionButtonSprites = {actionSprite[6], actionSprite[5], actionSprite[7]};
            show_pre_action_toggles(true);
        }
        refresh_action_panel();
        core::Ref<core::SkeletalAnimation> animation = seat->myAction;
        if (animation) {
            animation->set_enabled(true);
            animation->play(word);
            // The animation can vanish or be switched off during the wait, for instance with its
            // node, so these cases end it too; otherwise the sequence would never finish.
            co_await core::wait_until([&animation] {
                return !animation || animation->track0_complete() || !animation->active_and_enabled();
            });
        }
        seat->ButtonMoneyAction(pressed, prev_label, pressed_label, chips, before, button, stack);
        enable_view(animation, false);
    }
    // Reached by a cancel as well as by a shown action, so the next press starts without an old
    // word.
    PrevButton.clear();
    if (panel)
        panel->SetBettingValue(0);
    refresh_action_panel();
}

// The fold flag set here also makes CallMoney hide its label and ServerFold skip a seat that has
// folded already.
void HoldemMainScript::fold_local_seat() {
    PlayerScript* seat = player();
    if (!seat)
        return;
    seat->fold = true;
    seat->SetCharacterImageByFold(true);
    for (const auto& card : seat->handCard)
        set_colour(card, folded_cards);
    set_colour(seat->nameBox, folded_name_box);
    enable_view(seat->rank_Text, false);
}

// Shows the amount still to pay for a street total of amount, or hides the label when the amount
// is 0, the seat is not in the hand or the stack is empty.
void HoldemMainScript::CallMoney(std::int64_t amount) {
    const auto& data = m_services.data;
    core::Ref<core::Label> label = m_action_panel ? m_action_panel->callMoney : core::Ref<core::Label>();
    const PlayerScript* seat = player();
    const bool in_hand = seat && !seat->fold && seat->Play;
    if (amount > 0 && in_hand && data.User_InGameChips > 0) {
        amount = std::min(amount, all_local_chips());
        // Only the missing part is shown: an amount of 600 with BetMoney at 200 reads 400. The cap
        // above keeps the figure within the player's chips.
        const auto to_call =
            static_cast<std::int64_t>(std::ceil(static_cast<double>(amount - seat->BetMoney)));
        core::set_text(label, std::to_string(to_call));
        core::set_shown(label ? label->node().ref() : core::NodeRef(), true);
        actionButtonSprites = {actionSprite[0], actionSprite[1], actionSprite[2]};
        show_pre_action_toggles(false);
        return;
    }
    if (amount > 0 && in_hand)
        log_info("베팅할 수 있는 금액이 없습니다.");
    core::set_shown(label ? label->node().ref() : core::NodeRef(), false);
}

// The packet is queued by name alone, so its contents go into the game data first; a later call
// overwrites the same two fields.
void HoldemMainScript::RadisShoot(int type, std::string action) {
    auto& data = m_services.data;
    data.Room_ActionType = type;
    data.Room_Action = std::move(action);
    queue(event::ACTION);
}

// Handles the server's word that a seat has folded; only the local seat is acted on. The
// "Thinking" test is needed because that message travels under the same event name.
void HoldemMainScript::ServerFold(const Json& event) {
    const std::string action = json_text(event, "Action");
    const auto view = view_of_seat(seat_member(event, "Index", -1), "server fold");
    if (view && *view == local_view && action.find("FOLD") != std::string::npos &&
        action.find("Thinking") == std::string::npos) {
        if (context.BettingTimeOn) {
            // The server has folded the seat already: the clock ends here and tells it nothing.
            context.BettingTimeOn = false;
            m_turn_clock.stop();
            end_turn_clock();
        }
        // A fold made here by a press has set the flag already, so its confirmation does not
        // repeat the work. A reserved exit below is carried out in both cases.
        if (PlayerScript* seat = player(); seat && !seat->fold) {
            fold_local_seat();
            for (const auto& back : seat->backCard)
                set_colour(back, folded_cards);
            // Replaces the opaque grey that fold_local_seat has just set, so it has to come after
            // it.
            set_colour(seat->nameBox, folded_name_box_faded);
            close_bet_panel();
            CallMoney(0);
        }
        if (ExitReservation)
            call_hook(m_services.hooks.GoLobby, "GoLobby (leave)", *this);
    }
    log_info(std::string(event::ACTION) + " OK");
}

// The rank is shown in any room, but the best hand is kept only in a tournament. A hand with equal
// points does not replace the stored one, and points, rank and cards change together.
void HoldemMainScript::RankSetting(const Json& event) {
    auto& data = m_services.data;
    const std::string rank = json_text(event, "Rank");
    if (auto* seat = player())
        seat->SetRank(rank);
    if (data.Room_Type != "Tournament")
        return;
    const double point = json_double(event, "Point");
    if (point <= data.cardpoint)
        return;
    data.cardpoint = static_cast<float>(point);
    data.cardrank = rank;
    data.cardinfos.clear();
    const Json& infos = json_member(event, "UserRankInfo");
    if (infos.is_array())
        for (const Json& info : infos)
            data.cardinfos.push_back(json_text(info));
}

// Switching a toggle off is ignored here; a choice acts only when the clock reads it, more than a
// second into the turn.
void HoldemMainScript::ChangeToggle(const core::Toggle& toggle) {
    if (!toggle.is_on())
        return;
    if (&toggle == checkFoldToggle_.get())
        set_FoldToggle(true);
    else if (&toggle == checkCallToggle_.get())
        set_CallToggle(true);
}

} // namespace holdem::table
