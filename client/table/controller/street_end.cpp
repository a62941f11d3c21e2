/*
 * Plays out the end of a betting street on the table. RoundEnd starts round_end as the
 * MainSequence, which shows the last action, counts the pot, clears flying chips and updates
 * round_Type; for an all-in end it then turns the hands up in run_out_hands, and Flap opens the
 * board. Flap closes either with RoundStart, which queues the event of that name, or with the
 * showdown when the event names a winner. The steps are coroutines that span many frames, so nodes
 * are tested again after waits, and the odds follow the number of board cards face up.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/net/session/radis_connect.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/controller/table_motion.h"
#include "client/table/controller/turn_marks.h"
#include "client/table/odds/odds_display.h"
#include "client/table/pot/money_ticker.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/seats/node_space.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::table {
namespace {

namespace event = protocol::event;

// Longest wait in Flap for the actor's label to show the action, so a caption that never appears
// cannot hold the street.
constexpr double action_label_wait_seconds = 5.0;
constexpr double after_action_label_seconds = 0.5;
// Width change per second: from full width a hole card closes in 1/8 s and opens in another 1/8 s.
constexpr double hole_card_turn_speed = 8.0;
constexpr int river_card = 4;
constexpr int full_board = 5;

struct StreetName {
    const char* name;
    core::Round_Type round;
};

constexpr StreetName street_names[] = {{"PreFlop", core::Round_Type::Pre_Flop},
                                       {"Flop", core::Round_Type::Flop},
                                       {"Turn", core::Round_Type::Turn},
                                       {"River", core::Round_Type::River},
                                       {"Ending", core::Round_Type::End}};

// "1,234", "$ 1 234" -> 1234; no digits count as 0.
std::int64_t shown_amount(std::string_view text) {
    // Each digit shifts the value one place and other characters are skipped: "1,234" runs 1, 12,
    // 123, 1234.
    std::int64_t value = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0');
    return value;
}

} // namespace

void HoldemMainScript::RoundEnd(const Json& event) {
    // A street end never cuts a hand's end short.
    if (hand_end_running()) {
        log_info("table: RoundEnd while the hand's end runs; not started");
        return;
    }
    // A street end still running is dropped for the new one. Its flying back card may have stopped
    // in mid-air, which is why that card is hidden next.
    MainSequence.stop();
    core::set_shown(backCardForCommunityCard, false);
    MainSequence = sequences().start(round_end(event));
}

// The event is taken by value: the coroutine goes on for many frames and cannot rely on the
// caller's Json still being there.
core::Sequence HoldemMainScript::round_end(Json event) {
    auto& data = m_services.data;
    // What a showdown cutting this street end short still has to open.
    m_board = json_member(event, "c_card");
    // Step 1.
    if (m_sounds)
        m_sounds->TimeOn = false;
    const auto captions = core::CustomFunction::Text_Transform(0, 0);
    actionString[1] = captions.check_or_call;
    actionString[2] = captions.bet_or_raise;
    actionButtonSprites = {actionSprite[6], actionSprite[5], actionSprite[7]};
    refresh_action_panel();
    show_pre_action_toggles(true);
    // Step 2.
    const std::string playerbet = json_text(event, "playerbet");
    const bool allin_end = json_text(event, "EndType") == "AllinEnd";
    // A leaving player takes the DisConnect hook instead of the action path, and the pot count
    // below is skipped too. A seat outside the table gives no actor, and then only the action
    // display is left out.
    if (playerbet == event::DisConnect) {
        call_hook(m_services.hooks.DisConnect, "DisConnect (a player leaves)", *this, event);
    } else if (const auto actor = event.contains("PlayerIndex")
                                      ? view_of_seat(json_int(event, "PlayerIndex"), "RoundEnd PlayerIndex")
                                      : std::nullopt) {
        const std::int64_t stack = json_long(event, allin_end ? "PrevePlayerChip" : "PlayerChip");
        const std::string word = action_word(playerbet);
        if (*actor == local_view) {
            data.User_InGameChips = stack;
            if (auto* seat = player())
                core::set_text(seat->moneyLabel, core::N0(stack));
        } else if (OtherPlayerScript* other = opponent(*actor)) {
            other->IsTimer = false;
            hide_turn_marks(*other, context, other->myTurnObj);
            if (!playerbet.empty()) {
                if (const auto sound = core::enum_from_name<core::Action_SFX_List>(word); sound && m_sounds)
                    m_sounds->PlayActionSound(*sound, other->gender);
                if (word == "FOLD") {
                    // Kept for later steps: run_out_hands leaves this hand closed and Flap greys
                    // the name.
                    other->IsFold = true;
                    other->SetCharacter2DByFold(true);
                }
                other->ShowAction(*actor, word, json_long(event, "user_betchip"), stack);
            }
        }
    }
    if (playerbet != event::DisConnect) {
        // The pot count is awaited, so the chips are cleared and the board opens only after it;
        // TableMoneyAni further down is merely started and runs alongside.
        core::SequenceHandle counting = pot.POTMoneyAction(json_long(event, "TableChip"));
        co_await counting;
    }
    // Step 3.
    if (core::Node* flying = throwingChipsParent.get()) {
        std::vector<core::Node*> chips = flying->children();
        for (auto it = chips.rbegin(); it != chips.rend(); ++it)
            (*it)->destroy();
    }
    sequences().start(TableMoneyAni(json_long(event, "TableChip")));
    chipPile.TableChipTrans(json_long(event, "TableChip"));
    // Step 4.
    data.Room_State = json_text(event, "RoomState");
    const std::string street = json_text(event, "RoundState");
    for (const StreetName& known : street_names)
        if (street == known.name)
            round_Type = known.round;
    log_info(street + "인 상태에서 라운드가 종료됨.");
    ChangeBettingPanel();
    // Steps 5 to 9.
    if (allin_end)
        co_await run_out_hands(event);
    // Flap copies the event, so it must come after run_out_hands, which strikes folded hands from
    // PlayersCard in place.
    co_await Flap(event);
}

// Works on the caller's event by reference, which holds because round_end awaits it. Opens the
// hands of opponents still in, then removes folded and unplaced seats so the odds count only live
// hands.
core::Sequence HoldemMainScript::run_out_hands(Json& event) {
    play_main(core::MainPlaying_SFX_List::ShowDown);
    if (core::Node* banner = showDown.get()) {
        banner->set_active(true);
        if (auto* animation = banner->get<core::SkeletalAnimation>()) {
            animation->set_enabled(true);
            animation->play("animation");
            core::NodeRef shown = showDown;
            // Ends when the track is complete, and also when the banner is gone or its animation
            // inactive; otherwise the street could wait for ever.
            co_await core::wait_until([&shown] {
                const auto* playing = shown ? shown->get<core::SkeletalAnimation>() : nullptr;
                return !playing || playing->track0_complete() || !playing->active_and_enabled();
            });
        }
        if (showDown)
            showDown->set_active(false);
    }
    // operator[] adds a null member when PlayersCard is absent; making it an object lets the loops
    // and erase below work on an empty set.
    Json& hands = event["PlayersCard"];
    if (!hands.is_object())
        hands = Json::object();
    // Seats are gathered and erased after the loops, since erasing inside one would invalidate its
    // iterator.
    std::vector<std::string> leaving;
    for (const auto& [seat_text, cards] : hands.items()) {
        const auto view = view_of_seat(seat_text, "RoundEnd PlayersCard");
        if (!view) {
            leaving.push_back(seat_text);
            continue;
        }
        if (*view == local_view)
            continue;
        if (OtherPlayerScript* other = opponent(*view); other && !other->IsFold)
            co_await OtherPlayerCardOpen(*view, cards);
    }
    HandCardOpen = true;
    for (const auto& [seat_text, cards] : hands.items()) {
        const auto view = view_of_seat(seat_text, "RoundEnd PlayersCard");
        if (!view)
            continue;
        const OtherPlayerScript* other = *view == local_view ? nullptr : opponent(*view);
        // Fold flags are read after the openings, which take many frames, so a fold in between
        // counts. A seat with no opponent script counts as folded.
        const bool folded = *view == local_view ? (player() && player()->fold) : (!other || other->IsFold);
        if (folded)
            leaving.push_back(seat_text);
    }
    for (const std::string& seat_text : leaving)
        hands.erase(seat_text);
    refresh_odds(event);
}

void HoldemMainScript::refresh_odds(const Json& event) {
    if (!json_member(event, "PlayersCard").is_object())
        return;
    int face_up = 0;
    for (std::size_t k = 0; k < communityCard.size(); ++k)
        face_up += board_card_face_up(k);
    // The same board gives the same odds.
    if (face_up == m_odds_board)
        return;
    m_odds_board = face_up;
    OddsDisplay odds(m_services.data, seats);
    odds.OnStart_Calculate(json_member(event, "PlayersCard"), json_member(event, "c_card"), face_up);
}

// Waits for the action caption, puts the names back, opens the board, clears the street's bets,
// then goes to RoundStart or the showdown. The order matters: names must not replace the caption
// before it has been seen.
core::Sequence HoldemMainScript::Flap(Json event) {
    auto& data = m_services.data;
    auto& clock = loop().time();
    // Steps 1 and 2.
    const std::string word = json_text(event, "playerbet");
    const std::string amount = core::CustomFunction::Decimal_PString(json_double(event, "user_betchip"));
    const auto actor = event.contains("PlayerIndex")
                           ? view_of_seat(json_int(event, "PlayerIndex"), "RoundEnd PlayerIndex")
                           : std::nullopt;
    core::Ref<core::Label> name;
    if (actor)
        name = *actor == local_view ? (player() ? player()->nameLabel : name)
                                    : (opponent(*actor) ? opponent(*actor)->nameLabel : name);
    // FOLD, CHECK and ALLIN may be recognised by word alone; any other action must show its
    // amount.
    const bool by_word = word == "FOLD" || word == "CHECK" || word == "ALLIN";
    // Without an actor or label the loop ends at once, leaving just the half second that follows.
    for (double waited = 0; waited < action_label_wait_seconds; waited += clock.delta_time()) {
        if (!name)
            break;
        const std::string shown = name->text();
        if (shown.find(amount) != std::string::npos || (by_word && shown.find(word) != std::string::npos))
            break;
        co_await core::next_frame();
    }
    co_await core::wait_seconds(after_action_label_seconds);
    // Step 3.
    auto as_named = [](const std::string& text, bool folded) {
        return folded ? "<color=#969696>" + text + "</color>" : text;
    };
    if (auto* seat = player())
        core::set_text(seat->nameLabel, as_named(data.User_Name.value_or(""), seat->fold));
    for (const auto& [view, info] : data.Other_Info)
        if (OtherPlayerScript* other = opponent(view))
            core::set_text(other->nameLabel, as_named(info.first, other->IsFold));
    // Step 4.
    co_await CommunityCardOpen(event);
    // Step 5.
    PrevChips = 0;
    Chips = 0;
    TableTopChip = 0;
    for (int view = 0; OtherPlayerScript* other = opponent(view); ++view)
        other->PreveChips = 0;
    // Step 6.
    if (!event.contains("WinnerIndex")) {
        RoundStart();
        co_return;
    }
    // The run-out reached the river: its showdown is this hand's end.
    m_hand_ending = true;
    co_await showdown(std::move(event), ShowdownFrom::RunOut);
}

core::Sequence HoldemMainScript::CommunityCardOpen(Json event) {
    // board and name refer to event, which this coroutine holds by value, so they stay valid
    // across the waits.
    const Json& board = json_member(event, "c_card");
    const int count = board.is_array() ? static_cast<int>(board.size()) : 0;
    auto name = [&board](int k) { return json_text(board.at(static_cast<std::size_t>(k))); };
    struct Street {
        core::Round_Type from;
        core::Round_Type to;
        int first;
        int last;
    };
    constexpr Street streets[] = {{core::Round_Type::Pre_Flop, core::Round_Type::Flop, 0, 2},
                                  {core::Round_Type::Flop, core::Round_Type::Turn, 3, 3},
                                  {core::Round_Type::Turn, core::Round_Type::River, 4, 4}};
    // Only an all-in street end is run out: the river's own street end brings five cards too.
    if (json_text(event, "EndType") != "AllinEnd" || count < full_board) {
        // The street named by "RoundState" has just come out. A street end cut short by the next
        // one left its cards down: they come with this one's.
        co_await complete_board(board);
        co_return;
    }
    // The run-out: each street from the present one, asked for its rank, with the odds of the
    // board face up before its cards come.
    for (const Street& street : streets) {
        // Entries chain: each sets round_Type to the next one's from. Starting at Turn only the
        // river card opens; starting at Pre_Flop with an empty board, refresh_odds sees 0, 3 and 4
        // cards face up, and 5 in the call after the loop.
        if (round_Type != street.from)
            continue;
        round_Type = street.to;
        queue_rank_view();
        refresh_odds(event);
        for (int k = street.first; k <= street.last; ++k)
            co_await open_board_card(k, name(k));
    }
    round_Type = core::Round_Type::End;
    queue_rank_view();
    refresh_odds(event);
}

// A card caught in mid-turn has a width below 1 and counts as down, so complete_board opens it
// again.
bool HoldemMainScript::board_card_face_up(std::size_t k) const {
    const core::Image* card = k < communityCard.size() ? communityCard[k].get() : nullptr;
    return card && card->node().active_self() && card->node().scale().x >= 1;
}

core::Sequence HoldemMainScript::complete_board(Json board) {
    if (!board.is_array())
        co_return;
    for (std::size_t k = 0; k < board.size() && k < communityCard.size(); ++k)
        if (!board_card_face_up(k))
            co_await open_board_card(static_cast<int>(k), json_text(board[k]));
}

void HoldemMainScript::queue_rank_view() {
    m_services.session.SocketEmit(event::RankView, {m_services.data.Room_State.value_or("")});
    log_info("SendEmit :  RankView");
}

// Two halves: the shared back card flies from startPoint to the slot and narrows to nothing, then
// the slot's own image widens with the face on it. Without a back card or start point only the
// second half plays.
core::Sequence HoldemMainScript::open_board_card(int k, std::string name) {
    auto& clock = loop().time();
    core::Image* target =
        static_cast<std::size_t>(k) < communityCard.size() ? communityCard[k].get() : nullptr;
    if (!target)
        co_return;
    core::NodeRef target_node = target->node().ref();
    if (core::Node* flying = backCardForCommunityCard.get(); flying && startPoint) {
        core::NodeRef card = backCardForCommunityCard;
        const core::Node& space = flying->parent() ? *flying->parent() : *flying;
        const core::Vec3 from = point_in(space, *startPoint);
        const core::Vec3 to = point_in(space, *target_node);
        flying->set_position(from);
        flying->set_scale({1, 1, 1});
        flying->set_active(true);
        for (double t = 0; t < 1;) {
            co_await core::next_frame();
            if (!card)
                co_return;
            t += clock.delta_time() * context.objectMoveSpeed * 2;
            // t may pass 1 on the last frame; the cap lands the card exactly on the slot.
            card->set_position(point_along(from, to, std::min(t, 1.0)));
        }
        play_main(core::MainPlaying_SFX_List::Card_Turn);
        // At 1.0 the river's back takes a full second to narrow; other cards use cardOpenSpeed.
        const double speed = k == river_card ? 1.0 : cardOpenSpeed;
        while (card && card->scale().x > 0) {
            co_await core::next_frame();
            // Stopping at 0 keeps the width from going negative, which would mirror the card.
            if (card)
                set_width_scale(*card, std::max(0.0, card->scale().x - clock.delta_time() * speed));
        }
        if (card)
            card->set_active(false);
    }
    if (!target_node)
        co_return;
    target_node->set_active(true);
    target->set_color({1, 1, 1, 1});
    // Width goes to zero before the sprite is set, with no wait in between, so the face is not
    // seen at full size ahead of its turn.
    set_width_scale(*target_node, 0);
    target->set_sprite(card_face_sprite(name));
    while (target_node && target_node->scale().x < 1) {
        co_await core::next_frame();
        if (target_node)
            set_width_scale(*target_node,
                            std::min(1.0, target_node->scale().x + clock.delta_time() * cardOpenSpeed));
    }
}

// Turns each hole card in place: the same image narrows to 0, takes its face, and widens to 1, one
// card after the other. Two cards at full width take about half a second.
core::Sequence HoldemMainScript::OtherPlayerCardOpen(int view, Json cards) {
    auto& clock = loop().time();
    OtherPlayerScript* other = opponent(view);
    if (!other || !cards.is_array())
        co_return;
    for (std::size_t i = 0; i < other->handCard.size() && i < cards.size(); ++i) {
        core::Ref<core::Image> card = other->handCard[i];
        if (!card)
            continue;
        play_main(core::MainPlaying_SFX_List::Card_Turn);
        // receivedBackCard is indexed in step with handCard, so it needs at least as many entries.
        core::set_shown(other->receivedBackCard[i], false);
        card->node().set_active(true);
        while (card && card->node().scale().x > 0) {
            co_await core::next_frame();
            if (card)
                set_width_scale(card->node(), std::max(0.0, card->node().scale().x -
                                                                hole_card_turn_speed * clock.delta_time()));
        }
        if (!card)
            co_return;
        card->node().set_scale({0, 1, 1});
        card->set_sprite(card_face_sprite(json_text(cards.at(i))));
        while (card && card->node().scale().x < 1) {
            co_await core::next_frame();
            if (card)
                set_width_scale(card->node(), std::min(1.0, card->node().scale().x +
                                                                hole_card_turn_speed * clock.delta_time()));
        }
    }
}

void HoldemMainScript::RoundStart() {
    TableTopChip = 0;
    PlayerScript* seat = player();
    if (seat)
        seat->BetMoney = 0;
    // A player out of the hand loses the toggles; for one still in, both are just cleared.
    if (!seat || !seat->Play || seat->fold) {
        show_pre_action_toggles(false);
    } else {
        set_FoldToggle(false);
        set_CallToggle(false);
    }
    queue(event::RoundStart);
    log_info("SendEmit :  RoundStart");
}

core::Sequence HoldemMainScript::TableMoneyAni(std::int64_t target) {
    // Starts from the amount on the label, so the count continues from what is seen. A target of 0
    // or below that amount ends here, before the seats' table money is hidden. A long way is cut
    // to its last ticker_span.
    const std::int64_t start = TableMoneyUI ? shown_amount(TableMoneyUI->plain_text()) : 0;
    if (target == 0 || target < start)
        co_return;
    // The fraction of a frame's count is carried, so the count ends at any frame rate.
    MoneyTicker ticker(std::max(start, target - ticker_span), target, money_rates, StepRounding::Down);
    auto& clock = loop().time();
    while (!ticker.done()) {
        co_await core::next_frame();
        ticker.step(clock.delta_time());
    }
    if (auto* seat = player())
        core::set_shown(seat->tableMoenyParent, false);
    for (int view = 0; OtherPlayerScript* other = opponent(view); ++view)
        core::set_shown(other->tableMoenyParent, false);
}

} // namespace holdem::table
