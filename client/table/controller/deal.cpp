// The deal: two rounds of cards thrown from the dealer in dealing order, then the local cards
// revealed (or the squeeze opened) and "GameStart" asked for; and the start of pre-flop betting.
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/seats/node_space.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

namespace holdem::table {
namespace {

namespace event = protocol::event;
using Sfx = core::MainPlaying_SFX_List;

// Without saved client settings the answer is no, and the ordinary reveal is used.
bool squeeze_chosen(const core::GameData& data) {
    return data.clientSaveData && data.clientSaveData->usingCardFanning;
}

} // namespace

// Cards are accepted only before pre-flop begins; an answer that comes once the round has moved on
// is dropped and does not deal over a running hand.
void HoldemMainScript::on_card_setting(const Json& payload) {
    if (round_Type != core::Round_Type::Start)
        return;
    if (auto* seat = player())
        seat->Play = json_bool(payload, "IsPlay");
    CardSetting(payload);
}

// Puts the large card faces into the overlay before the deal starts, so they are in place when
// open_squeeze runs after it. Seats that have no view are left out of the dealing order.
void HoldemMainScript::CardSetting(const Json& event) {
    const bool plays = json_bool(event, "IsPlay");
    if (plays && squeeze_chosen(m_services.data)) {
        const char* cards[] = {"LCard", "RCard"};
        for (std::size_t k = 0; k < 2; ++k)
            if (core::Node* card = myCardEff[k].get())
                if (auto* image = card->get<core::Image>())
                    image->set_sprite(
                        m_services.assets.GetAssetBundleBigSprite(json_text(event, cards[k]), true)
                            .value_or(""));
    }
    std::vector<int> views;
    const Json& order = json_member(event, "List");
    if (order.is_array())
        for (const Json& seat : order)
            if (const auto view = view_of_seat(json_int(seat), "CardSetting List"))
                views.push_back(*view);
    // An earlier deal is stopped first, so two deals never throw the same card nodes at once.
    m_deal.stop();
    m_deal = sequences().start(deal_then_reveal(event, std::move(views)));
}

// Holds the event and the views by value, because it runs on long after the call that supplied
// them has returned. A local player who sits the hand out sees the deal, but gets no reveal and
// sends no GameStart.
core::Sequence HoldemMainScript::deal_then_reveal(Json event, std::vector<int> views) {
    co_await Shuffle(std::move(views));
    if (!json_bool(event, "IsPlay"))
        co_return;
    if (auto* seat = player())
        seat->CardSetting(event);
    if (squeeze_chosen(m_services.data))
        open_squeeze();
    else if (auto* seat = player())
        seat->SeeMyHandCard(cardOpenSpeed);
    // Asked for once the reveal has begun; neither the squeeze nor the card opening is waited for.
    queue(event::GameStart);
    log_info("SendEmit :GameStart");
    show_pre_action_toggles(true);
}

// Throws overlap: each starts a fixed interval after the one before, and only the last of the
// second round is awaited, so the method cannot end before that card has landed. With three seats
// there are six throws, five followed by the interval and the sixth by its own flight.
core::Sequence HoldemMainScript::Shuffle(std::vector<int> views) {
    m_thrown.clear();
    for (int order = 1; order <= 2; ++order) {
        play_main(Sfx::HandCard);
        for (std::size_t k = 0; k < views.size(); ++k) {
            const bool last_of_deal = order == 2 && k + 1 == views.size();
            core::SequenceHandle flight = sequences().start(throw_card(views[k], order));
            if (last_of_deal)
                co_await flight;
            else
                co_await core::wait_seconds(throw_interval_seconds);
        }
        co_await core::wait_seconds(round_pause_seconds);
    }
    co_await core::wait_seconds(deal_end_pause_seconds);
}

// Flies one card to a seat and then shows the card lying there. The order counts from 1, so rounds
// 1 and 2 fill card slots 0 and 1. The throw is recorded before any check, even if no card can
// fly.
core::Sequence HoldemMainScript::throw_card(int view, int order) {
    m_thrown.emplace_back(view, order);
    const std::size_t card = static_cast<std::size_t>(order - 1);
    core::NodeRef flying;
    core::NodeRef received;
    core::Node* destination = nullptr;
    core::Vec3 offset;
    if (view == local_view) {
        PlayerScript* seat = player();
        if (!seat)
            co_return;
        flying = backCardForPlayerHandCard;
        received = seat->backCard[card] ? seat->backCard[card]->node().ref() : core::NodeRef();
        destination = &seat->node();
        // The local seat's place plus the hand card's place within it.
        if (seat->handCard[card])
            offset = seat->handCard[card]->node().position();
    } else {
        OtherPlayerScript* other = opponent(view);
        if (!other)
            co_return;
        if (static_cast<std::size_t>(view) < backCardForOtherPlayersHandCard.size())
            flying = backCardForOtherPlayersHandCard[static_cast<std::size_t>(view)];
        received = other->receivedBackCard[card];
        destination = &other->node();
    }
    core::Node* card_node = flying.get();
    // With no flying card or no starting point the flight is skipped, but the received card is
    // shown all the same, so the seat does not end up short of a card.
    if (!card_node || !startPoint) {
        core::set_shown(received, true);
        co_return;
    }
    // Both ends of the flight are converted into the space of the flying card's parent, since the
    // start point and the seat may hang elsewhere in the scene.
    const core::Node& space = card_node->parent() ? *card_node->parent() : *card_node;
    const core::Vec3 from = point_in(space, *startPoint);
    core::Vec3 to = point_in(space, *destination);
    to = {to.x + offset.x, to.y + offset.y, to.z};
    card_node->set_position(from);
    card_node->set_scale({1, 1, 1});
    card_node->set_active(true);
    auto& time = loop().time();
    double t = 0;
    while (t < 1) {
        co_await core::next_frame();
        // The node may have gone while the sequence was suspended, so it is tested again after
        // each frame before use.
        if (!flying)
            co_return;
        // A flight takes 1 / (2 x objectMoveSpeed) seconds: at a speed of 2.5 a frame of 0.02 s
        // adds 0.1, about ten frames in all. The last step may pass 1, so the position is clamped.
        t += time.delta_time() * context.objectMoveSpeed * 2;
        flying->set_position(core::lerp(from, to, std::min(t, 1.0)));
    }
    flying->set_active(false);
    core::set_shown(received, true);
}

void HoldemMainScript::GameStart(const Json& event) {
    auto& data = m_services.data;
    data.IsTournamenting = data.Room_Type == "Tournament" ? 0 : 3;
    // The round moves on before the hook runs, so betting code sees Pre_Flop, and a late card
    // setting is refused from here on.
    round_Type = core::Round_Type::Pre_Flop;
    data.Room_State = "Pre_Flop";
    call_hook(m_services.hooks.Betting, "Betting (event)", *this, event);
    ChangeBettingPanel();
}

} // namespace holdem::table
