// The hand's three ends (showdown, fold-win, the lone player) and the reset for the next hand.
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/graphic.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/singleton.h"
#include "client/core/util/money_text.h"
#include "client/core/util/uniform_random.h"
#include "client/net/session/radis_connect.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/betting/action_panel.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/controller/table_motion.h"
#include "client/table/controller/turn_marks.h"
#include "client/table/odds/odds_display.h"
#include "client/table/props/game_result_banner.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/seats/node_space.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::table {
namespace {

constexpr core::Color dimmed_card{100 / 255.0, 100 / 255.0, 100 / 255.0, 1};
constexpr core::Color lit_card{1, 1, 1, 1};
constexpr double pot_to_piles_seconds = 1.0;
constexpr double after_pile_seconds = 0.2;
constexpr double lone_player_pause_seconds = 1.0;
constexpr double emphasis_rise = 50;
// This is the share of the rise covered per second, so the full 50 units take 1 / 5 = 0.2 seconds.
constexpr double emphasis_speed = 5;
// A board stopped mid-opening by the end never fills; the showdown goes on without it.
constexpr double board_wait_limit_seconds = 5.0;
constexpr int board_cards = 5;

// "A Full House" -> "Full House", "10 Flush" -> "Flush"; every royal flush by one name.
std::string winning_hand_name(const std::string& rank) {
    // Drops the leading word and its space: "A " is two characters, "10 " is three. Text no longer
    // than the cut gives an empty name.
    const std::size_t cut = rank.find("10") != std::string::npos ? 3 : 2;
    std::string name = rank.size() > cut ? rank.substr(cut) : std::string();
    // The fragment without its first letters matches both "Royal" and "royal".
    if (name.find("yal") != std::string::npos)
        return "Royal Straight Flush";
    return name;
}

// "MPSP_Data": the seats receiving chips, in order, with their amounts (text or number).
struct Receiver {
    int seat = 0;
    std::int64_t amount = 0;
};

// The order in which the shares are read is kept, because showdown pairs the chip piles with
// receivers by position. An event without shares gives an empty list.
std::vector<Receiver> receivers(const Json& event) {
    std::vector<Receiver> found;
    const Json& shares = json_member(event, "MPSP_Data");
    if (!shares.is_object())
        return found;
    for (const auto& [seat_text, amount] : shares.items()) {
        found.push_back({std::atoi(seat_text.c_str()), json_long(amount)});
    }
    return found;
}

// "WinnerIndex": an array of seats at a showdown, one seat otherwise.
std::vector<int> winner_seats(const Json& event) {
    // A null value gives an empty list, which the endings treat as nobody to pay.
    const Json& winners = json_member(event, "WinnerIndex");
    std::vector<int> seats;
    if (winners.is_array()) {
        for (const Json& seat : winners)
            seats.push_back(json_int(seat));
    } else if (!winners.is_null()) {
        seats.push_back(json_int(winners));
    }
    return seats;
}

} // namespace

void HoldemMainScript::GameEnd(const Json& event) {
    start_hand_end(protocol::event::GameEnd, showdown(event, ShowdownFrom::LastAction));
}

void HoldemMainScript::FoldEnd(const Json& event) {
    start_hand_end(protocol::event::FoldEnd, fold_end(event));
}

// Admits one ending at a time: a second end event is logged and its sequence is not started. The
// flag raised here is lowered by EndDataReset, which all three endings call last; an ending that
// skipped that call would block the following ones.
void HoldemMainScript::start_hand_end(std::string_view name, core::Sequence end) {
    if (hand_end_running()) {
        log_info("table: " + std::string(name) + " while the hand's end runs; not started");
        return;
    }
    // A street end still running is cut short: its flying card goes with it.
    MainSequence.stop();
    core::set_shown(backCardForCommunityCard, false);
    m_hand_ending = true;
    MainSequence = sequences().start(std::move(end));
}

// The common opening of the three endings. It marks the round as ended and locks the action panel
// before anything is animated. The table opening also resets the action captions, while the lone
// player's merely stops the betting clock.
void HoldemMainScript::open_hand_end(EndOpening opening) {
    auto& data = m_services.data;
    round_Type = core::Round_Type::End;
    data.Room_State = "End";
    if (m_sounds)
        m_sounds->TimeOn = false;
    if (m_action_panel)
        m_action_panel->SetInteractable(false);
    else
        set_action_panel_usable(false);
    if (opening == EndOpening::Table) {
        // Two zeros stand for a table with no bet to match and nothing put in.
        const auto captions = core::CustomFunction::Text_Transform(0, 0);
        actionString[1] = captions.check_or_call;
        actionString[2] = captions.bet_or_raise;
        actionButtonSprites = {actionSprite[6], actionSprite[5], actionSprite[7]};
        refresh_action_panel();
        show_pre_action_toggles(true);
    } else {
        context.BettingTimeOn = false;
    }
    if (data.ParticipationType == core::UserParticipation_Type::Participation)
        set_menu_buttons(true, true);
}

// Shows an opponent's final move, which arrives inside the end event rather than as a betting
// event of its own. It stops that seat's timer and marks before showing the action.
void HoldemMainScript::show_last_action(int view, const Json& event, const std::string& word) {
    OtherPlayerScript* other = opponent(view);
    // A seat emptied by a leaver shows no action.
    if (!other || other->myIndex < 0)
        return;
    other->IsTimer = false;
    hide_turn_marks(*other, context, other->myTurnObj);
    // The sound is looked up by the action's name; a word with no sound of that name plays
    // nothing, and the action is still shown.
    if (const auto sound = core::enum_from_name<core::Action_SFX_List>(word); sound && m_sounds)
        m_sounds->PlayActionSound(*sound, other->gender);
    if (word == "FOLD") {
        // Must be set before the showdown goes on, as it keeps this seat's cards from being opened
        // or dimmed there.
        other->IsFold = true;
        other->SetCharacter2DByFold(true);
    }
    other->ShowAction(view, word, json_long(event, "user_betchip"), json_long(event, "PrevePlayerChip"));
}

// Runs the whole showdown as one sequence, with its own copy of the event. When it is not entered
// from the last action, it skips that action, the gathering of the pot and the completion of the
// board, and begins with the opening of hands.
core::Sequence HoldemMainScript::showdown(Json event, ShowdownFrom from) {
    auto& data = m_services.data;
    // Step 1.
    open_hand_end(EndOpening::Table);
    // Step 2.
    if (from == ShowdownFrom::LastAction) {
        // An event that names no player leaves this empty; the last action is then skipped and the
        // pot is counted as usual.
        const auto actor = event.contains("PlayerIndex")
                               ? view_of_seat(json_int(event, "PlayerIndex"), "GameEnd PlayerIndex")
                               : std::nullopt;
        if (actor && *actor == local_view) {
            data.User_InGameChips = json_long(event, "PrevePlayerChip");
            if (auto* seat = player())
                core::set_text(seat->moneyLabel, core::N0(data.User_InGameChips));
        } else if (actor && event.contains("playerbet")) {
            show_last_action(*actor, event, action_word(json_text(event, "playerbet")));
        } else if (actor) {
            if (OtherPlayerScript* other = opponent(*actor)) {
                other->IsTimer = false;
                hide_turn_marks(*other, context, other->myTurnObj);
            }
        }
        // The count is awaited, so chips leave the seats for the centre only once the pot shows
        // its final total. The fixed pause after that gives them time to arrive before the pile is
        // formed.
        core::SequenceHandle counting = pot.POTMoneyAction(json_long(event, "TableChip"));
        co_await counting;
        if (auto* seat = player())
            seat->MoveChipsCenter();
        for (int view = 0; OtherPlayerScript* other = opponent(view); ++view)
            other->MoveChipsCenter();
        co_await core::wait_seconds(pot_to_piles_seconds);
        sequences().start(TableMoneyAni(json_long(event, "TableChip")));
        chipPile.TableChipTrans(json_long(event, "TableChip"));
    }
    // Step 3.
    const Json& hands = json_member(event, "PlayersCard");
    // The flag lets the hands open once per hand and is lowered by EndDataReset. Hands open one
    // after another, since each is awaited; the local seat, folded seats and empty ones are passed
    // over.
    if (!HandCardOpen && hands.is_object()) {
        for (const auto& [seat_text, cards] : hands.items()) {
            const auto view = view_of_seat(seat_text, "GameEnd PlayersCard");
            if (!view || *view == local_view)
                continue;
            if (OtherPlayerScript* other = opponent(*view); other && !other->IsFold && other->myIndex >= 0)
                co_await OtherPlayerCardOpen(*view, cards);
        }
        HandCardOpen = true;
    }
    // Step 4: the winners, as (seat, view).
    std::vector<std::pair<int, int>> winners;
    for (int seat : winner_seats(event))
        if (const auto view = view_of_seat(seat, "GameEnd WinnerIndex"))
            winners.emplace_back(seat, *view);
    // Step 5.
    const std::vector<Receiver> paid = receivers(event);
    // Only shares of at least one chip get a pile, so a pile's number counts paying receivers and
    // not all of them. The pile_index helper further down has to count in the same way.
    std::vector<std::int64_t> pile_amounts;
    for (const Receiver& receiver : paid)
        if (receiver.amount >= 1)
            pile_amounts.push_back(receiver.amount);
    std::vector<core::NodeRef> piles;
    if (!paid.empty())
        piles = chipPile.SplitPiles(pile_amounts);
    // A number with no pile gives an empty reference. fly_pile returns at once on that, and the
    // seat's stack is still brought up to date.
    auto pile_of = [&piles](std::size_t n) { return n < piles.size() ? piles[n] : core::NodeRef(); };
    // Step 6.
    std::vector<core::Ref<core::Image>> winning_cards;
    // Darkens the hands of everyone still in and collects the winners' card images. This has to
    // come before the step that lights the best five, or the dimming would undo it. Without a
    // winner the hands keep their colour.
    for (const auto& [seat, view] : winners) {
        if (auto* local = player())
            for (const auto& card : local->handCard)
                set_colour(card, dimmed_card);
        for (int k = 0; OtherPlayerScript* other = opponent(k); ++k)
            if (other->myIndex >= 0 && !other->IsFold)
                for (const auto& card : other->handCard)
                    set_colour(card, dimmed_card);
        if (view == local_view) {
            if (auto* local = player())
                winning_cards.insert(winning_cards.end(), local->handCard.begin(), local->handCard.end());
            count_local_win();
        } else if (OtherPlayerScript* other = opponent(view)) {
            winning_cards.insert(winning_cards.end(), other->handCard.begin(), other->handCard.end());
        }
    }
    for (const auto& card : communityCard)
        set_colour(card, dimmed_card);
    // Step 7. A river cut short by the showdown opens here.
    if (from == ShowdownFrom::LastAction)
        co_await complete_board(m_board);
    // Adds up frame time, so the limit counts from the first check. A board image that is missing
    // counts as shown, or it would hold the wait until the limit.
    double waited = 0;
    auto board_shown = [this, &waited] {
        waited += loop().time().delta_time();
        if (waited > board_wait_limit_seconds)
            return true;
        return std::all_of(
            communityCard.begin(), communityCard.end(),
            [](const core::Ref<core::Image>& card) { return !card || card->node().active_self(); });
    };
    co_await core::wait_until(board_shown);
    co_await core::next_frame();
    // Step 8.
    const Json& best = json_member(event, "ReturnCard");
    if (best.is_array()) {
        for (const Json& card_name : best) {
            // A card name that yields no sprite is skipped; compared as empty text it could match
            // an image that has no picture.
            const std::string sprite = card_face_sprite(json_text(card_name));
            if (sprite.empty())
                continue;
            // Cards are matched by sprite name. Each match starts its own rise without being
            // awaited, so the board cards go up together.
            for (int k = 0; k < static_cast<int>(communityCard.size()); ++k)
                if (communityCard[k] && communityCard[k]->sprite() == sprite)
                    sequences().start(EmphasizeCommunityCard(k));
            for (const auto& card : winning_cards) {
                if (!card || card->sprite() != sprite)
                    continue;
                card->set_color(lit_card);
                if (!card->node().children().empty())
                    card->node().children().front()->set_active(true);
            }
        }
    }
    // Step 9.
    const std::string hand_name = winning_hand_name(json_text(event, "WinnerRank"));
    GameResultBanner::instance().ResultAnimation(hand_name);
    if (m_sounds)
        m_sounds->PlayBackgroundSound(core::Match_BGM_List::Victory);
    if (squeeze_open())
        close_squeeze();
    // Step 10: pile n goes to the n-th receiver; the last winner's payment is awaited.
    auto pile_index = [&paid](int seat) {
        // Counts the paying receivers ahead of the seat. With shares of 300, 0 and 200 the piles
        // are 0 and 1: the first receiver gets 0, and the third gets 1 because the empty share
        // adds nothing.
        std::size_t n = 0;
        for (const Receiver& receiver : paid) {
            if (receiver.seat == seat)
                return std::optional<std::size_t>(n);
            if (receiver.amount >= 1)
                ++n;
        }
        return std::optional<std::size_t>();
    };
    auto amount_of = [&paid](int seat) {
        for (const Receiver& receiver : paid)
            if (receiver.seat == seat)
                return receiver.amount;
        return std::int64_t{0};
    };
    core::SequenceHandle last;
    for (const auto& [seat, view] : winners) {
        const auto n = pile_index(seat);
        // The amount has to be tested as well as the number: in that example the receiver of 0
        // would also be given 1, which is the next receiver's pile.
        if (!n || amount_of(seat) < 1)
            continue;
        last = sequences().start(GameEndWinner(event, view, amount_of(seat), pile_of(*n)));
    }
    co_await last;
    // Step 11: the returned chips.
    play_main(core::MainPlaying_SFX_List::ChipMove);
    last = {};
    for (const Receiver& receiver : paid) {
        // Winners were paid in the previous step, so their shares are left out here and only chips
        // returned to the other seats move.
        const bool won = std::any_of(winners.begin(), winners.end(), [&receiver](const auto& winner) {
            return winner.first == receiver.seat;
        });
        if (receiver.amount < 1 || won)
            continue;
        const auto view = view_of_seat(receiver.seat, "GameEnd MPSP_Data");
        if (!view)
            continue;
        // The index can be taken without a test, because the seat comes from the very list that
        // pile_index searches.
        last = sequences().start(
            GameEndSubPot(event, *view, receiver.amount, pile_of(*pile_index(receiver.seat))));
    }
    co_await last;
    // Step 12.
    for (const core::NodeRef& pile : piles) {
        // The piles are removed only now because the payments above move these same nodes. The
        // frame after each spreads the removals out.
        if (pile)
            pile->destroy();
        co_await core::next_frame();
    }
    EndDataReset(true);
}

// Pays one winner in sequence: the hand name, the win animation, the amount, the flight of the
// pile, then the new stack. Several winners run side by side, each with its own copy of the event.
core::Sequence HoldemMainScript::GameEndWinner(Json event, int view, std::int64_t amount,
                                               core::NodeRef pile) {
    SeatView* seat = seats.view(view);
    if (!seat)
        co_return;
    RadisShoot(view == local_view ? 2 : 3, random_action());
    // The seat's hand name pops in.
    if (seat->rankImage) {
        seat->rankImage->set_sprite(
            present::AssetBundleLoader::instance()
                .GetAssetBundleSprite("GameResult/" + winning_hand_name(json_text(event, "WinnerRank")),
                                      false)
                .value_or(""));
        seat->rankImage->node().set_active(true);
    }
    if (view == local_view)
        enable_view(seat->rank_Text, false);
    core::SequenceHandle bounce = seat->Scale_Bounce(
        seat->rankImage ? seat->rankImage->node().ref() : core::NodeRef(), core::Bounce::Full, 0.2, 2.5);
    co_await bounce;
    co_await play_win(view);
    show_plus_money(view, amount);
    play_main(core::MainPlaying_SFX_List::ChipMove);
    co_await fly_pile(pile, view, context.objectMoveSpeed);
    co_await take_final_stack(event, view, amount);
}

// Ends as a winner's payment does, but without the hand name, animation or amount, since these
// chips are returned and not won.
core::Sequence HoldemMainScript::GameEndSubPot(Json event, int view, std::int64_t amount,
                                               core::NodeRef pile) {
    co_await fly_pile(pile, view, context.objectMoveSpeed);
    co_await take_final_stack(event, view, amount);
}

// Lights one board card and raises it by 50 units. It stays raised when this ends; EndDataReset
// brings it back down for the next hand.
core::Sequence HoldemMainScript::EmphasizeCommunityCard(int k) {
    core::Image* card = communityCard[static_cast<std::size_t>(k)].get();
    if (!card)
        co_return;
    card->set_color(lit_card);
    if (static_cast<std::size_t>(k) < cardLight.size())
        core::set_shown(cardLight[static_cast<std::size_t>(k)], true);
    core::NodeRef node = card->node().ref();
    const core::Vec3 from = node->position();
    const core::Vec3 to{from.x, from.y + emphasis_rise, from.z};
    for (double t = 0; t < 1;) {
        co_await core::next_frame();
        if (!node)
            co_return;
        t += emphasis_speed * loop().time().delta_time();
        node->set_position(point_along(from, to, std::min(t, 1.0)));
    }
}

// Waits for the win animation to finish, but also stops waiting when the animation or the seat is
// gone or the seat is hidden. Otherwise an animation that no longer advances would hold up the
// payout and the reset behind it.
core::Sequence HoldemMainScript::play_win(int view) {
    SeatView* seat = seats.view(view);
    core::Ref<core::SkeletalAnimation> win = seat ? seat->myWin : core::Ref<core::SkeletalAnimation>();
    if (!win)
        co_return;
    core::NodeRef seat_node = seat->node().ref();
    win->node().set_active(true);
    win->set_enabled(true);
    win->play("animation");
    co_await core::wait_until([&win, &seat_node] {
        return !win || !seat_node || !seat_node->active_in_hierarchy() || win->track0_complete();
    });
    enable_view(win, false);
}

void HoldemMainScript::show_plus_money(int view, std::int64_t amount) {
    SeatView* seat = seats.view(view);
    if (!seat || !seat->plusMoney)
        return;
    // The text may sit on the node itself or on its first child. With neither, the node is still
    // shown and bounced, but its text stays as it was.
    core::Label* label = seat->plusMoney->get<core::Label>();
    if (!label && !seat->plusMoney->children().empty())
        label = seat->plusMoney->children().front()->get<core::Label>();
    if (label)
        label->set_text("+ " + core::N0(amount));
    seat->plusMoney->set_active(true);
    seat->Scale_Bounce(seat->plusMoney, core::Bounce::Full, 0.2, 1);
}

// Flies a pile to the seat's money display, or does nothing if any part is missing. The target is
// converted into the space of the pile's parent, where the pile's own position is measured.
core::Sequence HoldemMainScript::fly_pile(core::NodeRef pile, int view, double speed) {
    SeatView* seat = seats.view(view);
    if (!pile || !seat || !seat->total_Money || !pile->parent())
        co_return;
    const core::Vec3 from = pile->position();
    const core::Vec3 to = point_in(*pile->parent(), *seat->total_Money);
    for (double t = 0; t < 1;) {
        co_await core::next_frame();
        if (!pile)
            co_return;
        // A flight takes 1 / speed seconds, half a second at a speed of 2. That is twice as long
        // as a dealt card needs at the same objectMoveSpeed.
        t += loop().time().delta_time() * speed;
        pile->set_position(point_along(from, to, std::min(t, 1.0)));
    }
}

// Takes the event by reference, so the caller must await it and keep its own copy alive meanwhile,
// as the payment sequences here do. The local stack is looked up by the room index written as
// text.
core::Sequence HoldemMainScript::take_final_stack(const Json& event, int view, std::int64_t amount) {
    auto& data = m_services.data;
    core::SequenceHandle counting;
    if (view == local_view) {
        if (PlayerScript* seat = player())
            counting = seat->FinalMoneySetting(
                json_long(json_member(event, "PlayersAllMoney"), std::to_string(data.Room_Index)), amount);
    } else if (OtherPlayerScript* other = opponent(view)) {
        counting = other->FinalMoneySetting(event, view, amount);
    }
    co_await counting;
}

// Ends a hand won by folds: no cards are opened and the pot stays one pile. Unlike the showdown,
// it waits for TableMoneyAni to finish before the pile is formed.
core::Sequence HoldemMainScript::fold_end(Json event) {
    auto& data = m_services.data;
    // Step 1.
    open_hand_end(EndOpening::Table);
    // Step 2. Only the local seat's own last action gives it "PrevePlayerChip".
    const auto actor = event.contains("PlayerIndex")
                           ? view_of_seat(json_int(event, "PlayerIndex"), "FoldEnd PlayerIndex")
                           : std::nullopt;
    if (actor && *actor == local_view) {
        data.User_InGameChips = json_long(event, "PrevePlayerChip");
        if (auto* seat = player())
            core::set_text(seat->moneyLabel, core::N0(data.User_InGameChips));
    } else if (actor && event.contains("playerbet")) {
        // The action is fixed as a fold whatever word the event carries, so the seat is also
        // marked and drawn as folded.
        show_last_action(*actor, event, "FOLD");
    }
    const std::int64_t pot_total = json_long(event, "TableChip");
    core::SequenceHandle counting = pot.POTMoneyAction(pot_total);
    co_await counting;
    if (core::Node* flying = throwingChipsParent.get())
        for (core::Node* chip : flying->children())
            chip->destroy();
    co_await core::wait_seconds(pot_to_piles_seconds);
    co_await TableMoneyAni(pot_total);
    chipPile.TableChipTrans(pot_total);
    // Step 3.
    const std::vector<int> winner = winner_seats(event);
    // Only the first seat is used, as a fold leaves a single winner. If there is none, or it has
    // no view, the payout is skipped and the reset still runs.
    const auto view = winner.empty() ? std::nullopt : view_of_seat(winner.front(), "FoldEnd WinnerIndex");
    if (m_sounds)
        m_sounds->PlayBackgroundSound(core::Match_BGM_List::Victory);
    if (squeeze_open())
        close_squeeze();
    if (view)
        co_await FoldEndWinner(event, *view);
    EndDataReset(true);
}

// The whole pot goes to one seat, so the amount is the table total and not a share. The local
// seat's win is counted before the animation.
core::Sequence HoldemMainScript::FoldEndWinner(Json event, int view) {
    const std::int64_t won = json_long(event, "TableChip");
    if (view == local_view) {
        RadisShoot(2, random_action());
        count_local_win();
    }
    co_await play_win(view);
    show_plus_money(view, won);
    play_main(core::MainPlaying_SFX_List::ChipMove);
    // A pile missing skips the flight; the stack is updated all the same.
    core::NodeRef pile = chipPile.present();
    co_await fly_pile(pile, view, context.objectMoveSpeed);
    co_await take_final_stack(event, view, won);
    if (pile)
        pile->destroy();
    co_await core::wait_seconds(after_pile_seconds);
}

// Handles a leaver in up to two stages: the seat is cleared if it is an opponent's, and then the
// event either ends the hand for the lone player left or, in a tournament, starts the
// TournamentConnect hook. A seat without a view stops both.
void HoldemMainScript::DisConnect(const Json& event) {
    auto& data = m_services.data;
    // Step 1.
    const auto view = view_of_seat(json_int(event, "Index"), "DisConnect Index");
    if (!view)
        return;
    // Step 2.
    if (*view != local_view) {
        data.Other_Info.erase(*view);
        // Lowered before the test below, so that a table going from two members to one is already
        // seen as having one.
        --data.Room_CurMember;
        if (OtherPlayerScript* other = opponent(*view)) {
            other->Restart();
            // Moves the dealer chip to the last point but one, index 8 of 10. This applies only
            // while the table is clear, because BlindSetting lowers that flag once a hand has its
            // dealer.
            if (data.Room_CurMember <= 1 && IsRoomTableClear && dealerChipPoints.size() >= 2)
                DealerChipMove(static_cast<int>(dealerChipPoints.size()) - 2);
            other->OtherDisConnectSet();
        }
    }
    // Step 3.
    if (event.contains("WinnerIndex")) {
        start_hand_end(protocol::event::DisConnect, SoloEnd(event));
        return;
    }
    if (data.Room_Type != "Tournament")
        return;
    // Started without being awaited, as this method is a plain call and returns at once.
    if (m_services.hooks.TournamentConnect)
        sequences().start(m_services.hooks.TournamentConnect(*this));
    else
        log_unfilled_hook("TournamentConnect");
}

// Pays the last player left at the table. The amount is the event's TotalMoney, and the pile is
// removed without a flight to the seat.
core::Sequence HoldemMainScript::SoloEnd(Json event) {
    // Step 1; its participation buttons come with step 2's.
    open_hand_end(EndOpening::LonePlayer);
    co_await core::wait_seconds(lone_player_pause_seconds);
    // Step 2.
    const std::vector<int> winner = winner_seats(event);
    const auto view = winner.empty() ? std::nullopt : view_of_seat(winner.front(), "DisConnect WinnerIndex");
    if (m_sounds)
        m_sounds->PlayBackgroundSound(core::Match_BGM_List::Victory);
    // Called without asking whether the overlay is open, so the local card backs are hidden here
    // in either case.
    close_squeeze();
    // Step 3.
    if (view) {
        const std::int64_t won = json_long(event, "TotalMoney");
        if (*view == local_view)
            count_local_win();
        co_await play_win(*view);
        show_plus_money(*view, won);
        co_await take_final_stack(event, *view, won);
    }
    // Step 4.
    if (core::NodeRef pile = chipPile.present())
        pile->destroy();
    co_await core::wait_seconds(after_pile_seconds);
    EndDataReset(true);
}

// Wins are counted in tournaments only; callers may call this for every local win and leave the
// test to it.
void HoldemMainScript::count_local_win() {
    auto& data = m_services.data;
    if (data.Room_Type != "Tournament")
        return;
    ++data.WinCount;
    log_info("GameData.WinCount = " + std::to_string(data.WinCount));
}

std::string HoldemMainScript::random_action() {
    // A generator supplied with the services takes precedence, which lets the draw be controlled
    // from outside; otherwise the asset loader's is used.
    core::UniformRandom& random = m_services.random ? *m_services.random : m_services.assets.random();
    return std::to_string(random.range(0, 3));
}

// Returns the table to its state before a hand and, when asked, starts the run that readies the
// next one. That start comes last, so the run finds the round, seats, pot and board already
// cleared. With false the table is reset and nothing is requested.
void HoldemMainScript::EndDataReset(bool IsAllReadyFunction) {
    auto& data = m_services.data;
    m_hand_ending = false;
    m_odds_board = -1;
    m_board = Json();
    // Step 1.
    round_Type = core::Round_Type::Start;
    data.Room_State = "Start";
    // Step 2.
    if (PlayerScript* seat = player()) {
        seat->SetCharacterImageByFold(false);
        seat->Restart();
        enable_view(seat->percent, false);
        set_colour(seat->percent, other_odds_colour);
    }
    // Step 3.
    for (int view = 0; OtherPlayerScript* other = opponent(view); ++view) {
        // An index below zero marks a seat with nobody in it, which has nothing to reset.
        if (other->myIndex < 0)
            continue;
        other->Restart();
        other->SetCharacter2DByFold(false);
        enable_view(other->percent, false);
        set_colour(other->percent, other_odds_colour);
        for (const auto& card : other->handCard)
            if (card)
                card->node().set_active(false);
    }
    // Step 4.
    TableTopChip = 0;
    PrevChips = 0;
    // Lowering this lets the next SetBlind through; until then on_set_blind drops any answer.
    IsAllready = false;
    if (PlayerScript* seat = player())
        seat->Play = false;
    pot.Reset();
    // Step 5.
    for (std::size_t k = 0; k < communityCard.size(); ++k) {
        if (core::Image* card = communityCard[k].get()) {
            core::Node& node = card->node();
            node.set_active(false);
            const core::Vec3 at = node.position();
            // Undoes the rise given by EmphasizeCommunityCard, which would otherwise add another
            // 50 units in each hand. Only the height changes; the card keeps its place in the row.
            node.set_position({at.x, 0, at.z});
        }
        if (k < cardLight.size())
            core::set_shown(cardLight[k], false);
    }
    // Step 6.
    if (auto* banner = core::find_instance<GameResultBanner>())
        core::set_shown(banner->resultBanner, false);
    if (core::Node* flying = throwingChipsParent.get())
        for (core::Node* chip : flying->children())
            chip->destroy();
    HandCardOpen = false;
    // Step 7.
    if (data.Room_Type == "Tournament")
        data.MaxMoney = std::max(data.MaxMoney, data.User_InGameChips);
    // Step 8. The second light's rest is a fourth target only some scenes have.
    if (core::Node* first = myCardEff.empty() ? nullptr : myCardEff[0].get()) {
        // The first card is a sound reference for the others because a drag turns it but never
        // moves it. All three return to its place with no rotation.
        const core::Vec3 rest = first->position();
        for (const core::NodeRef& card : {myCardEff[0], myCardEff[1], backCard})
            if (card) {
                card->set_position(rest);
                card->set_rotation({});
            }
    }
    // A light's opacity lives on its picture when it has one, else on the node.
    for (const core::NodeRef& light : lightEff) {
        if (!light)
            continue;
        auto* graphic = light->get<core::Graphic>();
        core::Color clear = graphic ? graphic->color() : light->color();
        // Only the opacity is cleared, so each light keeps its tint for the next squeeze.
        clear.a = 0;
        if (graphic)
            graphic->set_color(clear);
        else
            light->set_color(clear);
    }
    if (myDestPos.size() > 3 && myDestPos[3] && lightEff.size() > 1 && lightEff[1])
        lightEff[1]->set_position(myDestPos[3]->position());
    tempCloseTime = 0;
    // Step 9.
    if (IsAllReadyFunction)
        AllReadyFunction();
}

} // namespace holdem::table
