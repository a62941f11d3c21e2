// "RoomSetting": the server's snapshot of the room, which seats the local player and restores a
// hand in progress (street, board, bets, pot, labels, folds, the running turn and the button).
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"

namespace holdem::table {
namespace {

using core::Round_Type;

constexpr core::Color card_grey = rgb255(100, 100, 100);
constexpr core::Color white{};

// One row per state of a hand in progress: the word the server sends in "RoomState", the round it
// stands for, and how many board cards are open by then.
struct Street {
    std::string_view name;
    Round_Type round;
    int board_cards;
};

// "Ending" opens five cards like "River", since the board is complete by then. A state without a
// row here, such as "Stay", falls back to Round_Type::Start with no board cards in restore_street.
constexpr Street streets[] = {
    {"PreFlop", Round_Type::Pre_Flop, 0}, {"Flop", Round_Type::Flop, 3},  {"Turn", Round_Type::Turn, 4},
    {"River", Round_Type::River, 5},      {"Ending", Round_Type::End, 5},
};

// "Wait" is not covered here; restore_local_seat tests for it separately because it treats it
// differently.
bool not_in_hand(std::string_view state) {
    return state == "Idle" || state == "Loading";
}

// The colour tag of a restored action; blinds have their own colours here.
std::string_view restored_action_tag(std::string_view action) {
    if (action == "PB")
        return "<color=#1DDB16>";
    if (action == "BB" || action == "SB")
        return "<color=#FF5E00>";
    // The result may be empty for an action without a colour, and restore_action_labels then
    // leaves out the closing tag as well.
    return action_colour_tag(action);
}

void show_table_money(SeatView& seat, std::int64_t amount) {
    core::set_shown(seat.tableMoenyParent, true);
    core::set_text(seat.tableMoney, core::N0(amount));
}

// The second mark is a parameter because it is not reached through SeatView: the local seat passes
// myTrunObj, an opponent passes myTurnObj. Sprite 0 of turnSprites is the look outside a turn,
// sprite 1 the look during one.
void hide_turn_marks(SeatView& seat, const SeatContext& context, const core::NodeRef& second_mark) {
    core::set_shown(seat.myTurn, false);
    core::set_shown(second_mark, false);
    if (seat.myTrunImg)
        seat.myTrunImg->set_sprite(context.turnSprites[0]);
    if (seat.timerImage)
        seat.timerImage->set_fill_amount(0);
}

// Leaves the timer's fill alone; restore_turn sets the clock going separately.
void show_turn_marks(SeatView& seat, const SeatContext& context, const core::NodeRef& second_mark) {
    core::set_shown(seat.myTurn, true);
    core::set_shown(second_mark, true);
    if (seat.myTrunImg)
        seat.myTrunImg->set_sprite(context.turnSprites[1]);
}

} // namespace

// The order matters. restore_local_seat clears the old turn marks and puts names back, so the
// labels and the turn must come after it. restore_street sets the round_Type that restore_pot
// reads and yields the card count for the board, and the street's bets have to be summed before
// the pot can be split.
void HoldemMainScript::RoomSetting(const Json& snapshot) {
    log_info("룸셋팅 " + snapshot.dump());
    restore_local_seat(snapshot);
    const int shown_cards = restore_street(snapshot);
    restore_board(snapshot, shown_cards);
    const std::int64_t street_bets = restore_street_bets(snapshot);
    restore_pot(snapshot, street_bets);
    const std::string room_state = json_text(snapshot, "RoomState");
    // In these two room states the name labels are left as they are, without action words.
    if (room_state != "Stay" && room_state != "AllReady")
        restore_action_labels(snapshot);
    restore_fold_looks(snapshot);
    restore_turn(snapshot);
    restore_dealer_button(snapshot);
}

// Step 2. A spectator has no seat in the snapshot to read; "Wait" (everybody between hands) and a
// missing entry are not dealt in, and offer no big-blind choice.
void HoldemMainScript::restore_local_seat(const Json& snapshot) {
    auto& data = m_services.data;
    if (is_watching())
        return;
    // Runs before the participation checks, so the stack is restored even for a player who is not
    // dealt in.
    restore_own_stack_and_cards(snapshot);
    const Json& states = json_member(snapshot, "UserState");
    const std::string key = std::to_string(data.Room_Index);
    const std::string state = json_text(states, key);
    const bool participating = data.ParticipationType == core::UserParticipation_Type::Participation;
    if (not_in_hand(state) || state == "Wait" || !states.contains(key)) {
        if (not_in_hand(state) && participating) {
            call_hook(m_services.hooks.BigBlindOrNextGameButton, "BigBlindOrNextGameButton", *this, true);
            core::set_shown(bigBlindRequestPanel, true);
            core::set_shown(actionPanel, false);
        }
        // Not being dealt in, a participant may use both menu buttons, while a player who does not
        // participate gets neither. Returning here also leaves the turn marks of the other seats
        // untouched.
        set_menu_buttons(participating, participating);
        return;
    }
    if (auto* seat = player()) {
        seat->Play = true;
        core::set_text(seat->nameLabel, data.User_Name.value_or(""));
        hide_turn_marks(*seat, context, seat->myTrunObj);
    }
    // Cleared for now; restore_turn sets it again when the snapshot says the local player's turn
    // is running.
    context.BettingTimeOn = false;
    set_menu_buttons(false, false);
    for (int view = 0; view < seats.other_count(); ++view) {
        OtherPlayerScript* other = opponent(view);
        // A view with a negative myIndex has no seat number, so there is no name or turn mark to
        // reset.
        if (!other || other->myIndex < 0)
            continue;
        // Puts the player's name back over an action word the label may still show;
        // restore_action_labels later writes this hand's action on the same label.
        if (const auto info = data.Other_Info.find(view); info != data.Other_Info.end())
            core::set_text(other->nameLabel, info->second.first);
        other->IsTimer = false;
        hide_turn_marks(*other, context, other->myTurnObj);
    }
}

// Ours: the receiver's stack behind and, while it holds them, its own hole cards, face up.
void HoldemMainScript::restore_own_stack_and_cards(const Json& snapshot) {
    PlayerScript* seat = player();
    // A snapshot without "User_Chips" keeps the current stack instead of setting it to zero.
    if (snapshot.contains("User_Chips")) {
        m_services.data.User_InGameChips = json_long(snapshot, "User_Chips");
        if (seat)
            core::set_text(seat->moneyLabel, core::N0(m_services.data.User_InGameChips));
    }
    // Both cards must be present; with just one, neither is shown and the backs stay as they are.
    if (!seat || json_text(snapshot, "LCard").empty() || json_text(snapshot, "RCard").empty())
        return;
    seat->CardSetting(snapshot);
    for (const auto& back : seat->backCard)
        if (back)
            back->node().set_active(false);
    enable_view(seat->rank_Text, true);
}

// Step 3: the street and how many board cards it shows.
int HoldemMainScript::restore_street(const Json& snapshot) {
    // Without a "RoomState" the current round and betting panel stay in place, and the board step
    // opens no cards.
    if (!snapshot.contains("RoomState"))
        return 0;
    const std::string state = json_text(snapshot, "RoomState");
    m_services.data.Room_State = state;
    // Start is the default until a row matches: "Turn" gives Round_Type::Turn and 4 cards,
    // "AllReady" keeps Start and 0.
    Street street{"Start", Round_Type::Start, 0};
    for (const Street& known : streets)
        if (known.name == state)
            street = known;
    round_Type = street.round;
    ChangeBettingPanel();
    log_info("룸 상태 : " + std::string(core::enum_name(round_Type)));
    return street.board_cards;
}

// Step 4.
void HoldemMainScript::restore_board(const Json& snapshot, int shown_cards) {
    const Json& cards = json_member(snapshot, "CommunityCard");
    if (!cards.is_array())
        return;
    // The smallest of the three limits keeps both indexings in range and hides cards ahead of the
    // street: on "Flop", with five cards sent and five images in the scene, three are opened.
    const auto count = std::min({static_cast<std::size_t>(shown_cards), cards.size(), communityCard.size()});
    for (std::size_t k = 0; k < count; ++k) {
        core::Image* card = communityCard[k].get();
        // A missing image is skipped without shifting the rest, so card k still lands on place k.
        if (!card)
            continue;
        card->set_sprite(m_services.assets.GetAssetBundleSprite(json_text(cards[k]), true).value_or(""));
        card->node().set_active(true);
    }
}

// Step 5, which also restores what each seat has put in on this street: the next call judges an
// all-in from it.
std::int64_t HoldemMainScript::restore_street_bets(const Json& snapshot) {
    const Json& bets = json_member(snapshot, "UserBettingMoney");
    if (!bets.is_object())
        return 0;
    std::int64_t sum = 0;
    for (const auto& [key, value] : bets.items()) {
        const std::int64_t amount = json_long(value);
        // A seat that has put nothing in on this street gets no badge.
        if (amount == 0)
            continue;
        const auto view = view_of_seat(key, "RoomSetting bets");
        if (!view)
            continue;
        // Added before the seat view is looked up, so the sum that restore_pot subtracts does not
        // depend on whether the badge can be drawn.
        sum += amount;
        if (*view == local_view) {
            if (auto* seat = player()) {
                show_table_money(*seat, amount);
                seat->BetMoney = amount;
            }
            // Set even when the scene has no local seat view, because all_local_chips adds it to
            // the stack: 200 put in and 800 behind make 1000.
            PrevChips = amount;
        } else if (auto* other = opponent(*view)) {
            show_table_money(*other, amount);
            other->PreveChips = amount;
        }
    }
    return sum;
}

// Steps 6 and 7.
void HoldemMainScript::restore_pot(const Json& snapshot, std::int64_t street_bets) {
    const std::int64_t total = json_long(snapshot, "TotalMoney");
    if (snapshot.contains("TotalMoney") && total > 0) {
        // The label is written directly and its parent badge switched on, so the pot appears at
        // its total without counting up; CurrentPotMoney is set to match.
        if (core::Label* label = pot.POTTableMoneyUI.get()) {
            label->set_text(core::N0(total));
            if (core::Node* badge = label->node().parent())
                badge->set_active(true);
        }
        pot.CurrentPotMoney = total;
    }
    // The pile holds the money of finished streets, so the running street's bets are taken off: a
    // total of 1000 with 300 bet on this street gives 700. Once the snapshot has an "EndType" the
    // whole 1000 goes to the pile. The comparison relies on the order of Round_Type, and
    // "RoundTopMoney" is tested for presence alone.
    if (round_Type >= Round_Type::Flop && snapshot.contains("RoundTopMoney"))
        chipPile.TableChipTrans(snapshot.contains("EndType") ? total : total - street_bets);
}

// Step 8.
void HoldemMainScript::restore_action_labels(const Json& snapshot) {
    const Json& actions = json_member(snapshot, "UserAction");
    const Json& states = json_member(snapshot, "UserState");
    const Json& bets = json_member(snapshot, "UserBettingMoney");
    if (!actions.is_object())
        return;
    for (const auto& [key, value] : actions.items()) {
        if (!value.is_string()) {
            log_warning("table: RoomSetting action of seat " + key + " is not a word; the labels stop here");
            // Leaves the loop altogether: labels already written stay, and the entries after this
            // one get none.
            return;
        }
        const std::string action = value.get<std::string>();
        if (action == "Idle" || action == "DB" || not_in_hand(json_text(states, key)))
            continue;
        const auto view = view_of_seat(key, "RoomSetting actions");
        if (!view)
            continue;
        // The cast gives both branches the common type SeatView, which holds the name label for
        // the local seat and the opponents alike.
        SeatView* seat = *view == local_view ? static_cast<SeatView*>(player()) : opponent(*view);
        if (!seat)
            continue;
        const std::string_view tag = restored_action_tag(action);
        std::string label = std::string(tag) + action + (tag.empty() ? "" : "</color>");
        // The seat's bet on this street follows the word after two spaces, so "BB" with 200 reads
        // as a coloured BB and then 200. FOLD and CHECK put no money in and stand alone.
        if (action != "FOLD" && action != "CHECK")
            label += "  " + core::N0(json_long(bets, key));
        core::set_text(seat->nameLabel, std::move(label));
    }
}

// Step 9.
void HoldemMainScript::restore_fold_looks(const Json& snapshot) {
    const Json& actions = json_member(snapshot, "UserAction");
    if (!actions.is_object())
        return;
    for (const auto& [key, value] : actions.items()) {
        const auto view = view_of_seat(key, "RoomSetting folds");
        if (!view)
            continue;
        // Any other word clears the fold, so each seat listed is repainted either way and a grey
        // look left from earlier does not remain.
        const bool folded = json_text(value) == "FOLD";
        if (*view == local_view) {
            PlayerScript* local = player();
            if (!local)
                continue;
            local->fold = folded;
            local->SetCharacterImageByFold(folded);
            for (const auto& card : local->handCard)
                set_colour(card, folded ? card_grey : white);
            for (const auto& back : local->backCard)
                set_colour(back, folded ? card_grey : white);
            set_colour(local->nameBox, folded ? folded_colour : white);
            continue;
        }
        OtherPlayerScript* other = opponent(*view);
        if (!other)
            continue;
        other->IsFold = folded;
        other->SetCharacter2DByFold(folded);
        set_colour(other->nameBox, folded ? folded_colour : white);
        set_colour(other->moneyLabel, folded ? folded_colour : money_colour);
    }
}

// Step 10: a turn that runs resumes with its elapsed time ("Timer_Time" is in tenths of a second).
void HoldemMainScript::restore_turn(const Json& snapshot) {
    if (!json_bool(snapshot, "Timer_State") || !snapshot.contains("StartIndex"))
        return;
    const auto view = view_of_seat(json_int(snapshot, "StartIndex"), "RoomSetting turn");
    if (!view)
        return;
    // A "Timer_Time" of 45 means 4.5 seconds of the turn have gone.
    const double elapsed = json_double(snapshot, "Timer_Time") * 0.1;
    if (*view == local_view) {
        context.BettingTimeOn = true;
        if (auto* seat = player())
            show_turn_marks(*seat, context, seat->myTrunObj);
        // When the local turn is already being played here, moving its clock is enough; otherwise
        // the hook opens the turn, starting from the elapsed time.
        if (playState == core::PLAYSTATE_Type::BETTING)
            time = elapsed;
        else
            call_hook(m_services.hooks.BettingTurn, "Betting(startTime)", *this, elapsed);
        return;
    }
    OtherPlayerScript* other = opponent(*view);
    if (!other)
        return;
    // While an opponent is to act, the local player's action buttons must not respond.
    set_action_panel_usable(false);
    other->IsTimer = true;
    show_turn_marks(*other, context, other->myTurnObj);
    // Takes the full length of the turn and the part already used: with the default bettingTime
    // and 4.5 seconds gone, the call gets 13.0 and 4.5.
    other->StartTimer(bettingTime, elapsed);
}

// Step 11. While watching, views are seats, so the button goes to dealerChipPoints[seat + 1] as
// DealerChipMove puts it.
void HoldemMainScript::restore_dealer_button(const Json& snapshot) {
    const Json& blind = json_member(snapshot, "RoomBlind");
    if (!blind.is_object())
        return;
    const int dealer = json_int(blind, "DB");
    // With no dealer the button goes back to startPoint; otherwise the place is one past the view
    // number, so view 2 uses point 3.
    core::NodeRef place = startPoint;
    if (dealer != no_dealer) {
        const auto view = view_of_seat(dealer, "RoomSetting dealer");
        if (!view)
            return;
        const std::size_t point = static_cast<std::size_t>(*view + 1);
        if (point >= dealerChipPoints.size())
            return;
        place = dealerChipPoints[point];
    }
    const auto at = dealer_button_place(place);
    if (!at)
        return;
    // A slide still in progress would go on moving the button after it has been placed, so it is
    // stopped first. This happens once a valid place is known; the early returns above leave the
    // slide running.
    m_dealer_chip_move.stop();
    dealerChip->set_position(*at);
}

// Walks the whole tree under the action panel, the panel's own node included, with a list of
// pending nodes instead of recursion, so buttons at any depth are switched. The order of the visit
// does not matter, as each button gets the same value.
void HoldemMainScript::set_action_panel_usable(bool usable) {
    core::Node* panel = actionPanel.get();
    if (!panel)
        return;
    std::vector<core::Node*> pending{panel};
    while (!pending.empty()) {
        core::Node* node = pending.back();
        pending.pop_back();
        if (auto* button = node->get<core::Button>())
            button->set_interactable(usable);
        for (core::Node* child : node->children())
            pending.push_back(child);
    }
}

} // namespace holdem::table
