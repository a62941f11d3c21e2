// The seats: binding the seat views, the player list, seating an opponent, the room reset and
// the dealer button.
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

// Gives an empty string both for a number that names no character and for a sprite the loader does
// not return, so callers pass the result on without a check.
std::string character_sprite(const present::AssetBundleLoader& assets, int character) {
    const auto name = core::enum_from_value<core::Character_Name>(character);
    if (!name)
        return {};
    return assets.GetAssetBundleSprite("Character_2D/" + std::string(core::enum_name(*name)), false)
        .value_or("");
}

} // namespace

void HoldemMainScript::bind_seats(core::ViewBinder& views) {
    context.dragCanvas = dragCanvas;
    context.chipPilePoint = chipPilePoint;
    context.throwingChipsParent = throwingChipsParent;
    // A generator supplied through the services wins; otherwise the asset loader's own is shared.
    auto& random = m_services.random ? *m_services.random : m_services.assets.random();
    seats = SeatViews::attach(
        node(), SeatServices{loop(), m_services.data, context, m_sounds, random, m_services.set_busy});
    if (auto* local = player())
        local->InitParameter();
    for (int k = 0; k < seats.other_count(); ++k)
        backCardForOtherPlayersHandCard.push_back(
            views.node("backCardForOtherPlayersHandCard_" + std::to_string(k)));
    // Two more points than opponents: DealerChipMove adds 1 to a view, so point 0 belongs to view
    // -1, points 1 to other_count() to the opponents, and the last is where RoomReset can park the
    // button.
    for (int k = 0; k < seats.other_count() + 2; ++k)
        dealerChipPoints.push_back(views.node("dealerChipPoints_" + std::to_string(k)));
}

void HoldemMainScript::SetPlayerImage() {
    const auto& data = m_services.data;
    // An index at or past Room_MaxMember means the user has no seat: with 9 members, 8 is seated
    // and 9 is not. The own seat and the last opponent view are alternatives, one hiding when the
    // other shows.
    const bool seated = data.Room_Index < data.Room_MaxMember;
    if (auto* seat = player()) {
        if (seat->character_2D)
            seat->character_2D->set_sprite(character_sprite(m_services.assets, data.User_Character));
        seat->node().set_active(seated);
    }
    if (auto* last = opponent(seats.other_count() - 1))
        last->node().set_active(!seated);
}

void HoldemMainScript::on_player_list(const Json& payload) {
    auto& data = m_services.data;
    // The list arrives one player per event, and an event with END closes it. Only then is Ready
    // queued, the busy state cleared and LoadingEnd set.
    if (payload.contains("END")) {
        if (m_services.stop_lobby_music)
            m_services.stop_lobby_music();
        // A list that ends after IsAllready is set must not queue Ready again.
        if (!IsAllready) {
            set_menu_buttons(data.ParticipationType == core::UserParticipation_Type::SitOut, false);
            queue(event::Ready);
        }
        if (m_services.set_busy)
            m_services.set_busy(false);
        LoadingEnd = true;
        play_main(Sfx::DDiroll);
        if (data.Room_Type == "Tournament") {
            if (m_services.hooks.TournamentConnect)
                sequences().start(m_services.hooks.TournamentConnect(*this));
            else
                log_unfilled_hook("TournamentConnect");
        }
        return;
    }
    data.Room_CurMember = json_int(payload, "Member");
    const int seat = json_int(payload, "Index");
    if (seat == data.Room_Index)
        return;
    if (!view_of_seat(seat, "player list"))
        return;
    SetOtherPlayer(payload, seat);
}

void HoldemMainScript::SetOtherPlayer(const Json& entry, int seat) {
    auto& data = m_services.data;
    // Seats are the server's numbers; views are places on this screen. Opponents and Other_Info
    // are both keyed by view.
    const int view = m_custom.Client_Index(seat);
    OtherPlayerScript* other = opponent(view);
    // No double seating.
    if (!other || other->myIndex >= 0)
        return;
    other->Destroying = false;
    log_info("SET OTHER PLAYER - " + entry.dump());
    // Until END has set LoadingEnd, the players of the first list are seated silently; later
    // arrivals are heard unless a squeeze is open.
    if (!squeeze_open() && LoadingEnd)
        play_main(Sfx::DDiroll);
    // Flap rewrites the name labels from this entry after a street's action captions.
    data.Other_Info[view] = {json_text(entry, "Name"), json_long(entry, "Chip")};
    const int character = json_int(entry, "CharacterNumber");
    PlayerSetting(view, seat, character);
    if (other->character_2D)
        other->character_2D->set_sprite(character_sprite(m_services.assets, character));
    other->SetCharacter2DByFold(other->IsFold);
    const std::string participation = json_text(entry, "Participation");
    if (participation == "SitOut") {
        core::set_shown(other->sitOutLabel, true);
    } else if (participation == "Booking") {
        core::set_shown(other->bookingLabel, true);
    } else if (participation == "Participation" && json_text(entry, "State") == "Playing") {
        for (const auto& back : other->receivedBackCard)
            core::set_shown(back, true);
    }
}

void HoldemMainScript::PlayerSetting(int view, int seat, int character) {
    OtherPlayerScript* other = opponent(view);
    if (!other)
        return;
    core::set_shown(other->information, true);
    core::set_shown(other->emtpyInfo, false);
    other->OtherSet(view, seat, character);
}

void HoldemMainScript::RoomReset() {
    set_FoldToggle(false);
    set_CallToggle(false);
    core::set_shown(dragCanvas, false);
    for (int view = 0; view < seats.other_count(); ++view)
        if (auto* other = opponent(view)) {
            other->Restart();
            other->OtherDisConnectSet();
        }
    // DealerChipMove adds 1, so size - 2 reaches the last point: with 10 points it passes view 8
    // and lands on point 9.
    if (IsRoomTableClear && dealerChipPoints.size() >= 2)
        DealerChipMove(static_cast<int>(dealerChipPoints.size()) - 2);
    m_services.data.Other_Info.clear();
    if (core::Node* chips = throwingChipsParent.get()) {
        // A copy of the child list, so destroying nodes does not disturb the walk.
        auto flying = chips->children();
        for (auto it = flying.rbegin(); it != flying.rend(); ++it)
            (*it)->destroy();
    }
    if (auto* seat = player())
        seat->Restart();
}

std::optional<core::Vec3> HoldemMainScript::dealer_button_place(const core::NodeRef& place) const {
    const core::Node* button = dealerChip.get();
    if (!button || !place)
        return std::nullopt;
    // The place is converted into the space of the button's parent, in which its position is set;
    // a button without a parent uses its own.
    return point_in(button->parent() ? *button->parent() : *button, *place);
}

void HoldemMainScript::DealerChipMove(int view) {
    const int point = view + 1;
    const auto target = point >= 0 && point < static_cast<int>(dealerChipPoints.size())
                            ? dealer_button_place(dealerChipPoints[static_cast<std::size_t>(point)])
                            : std::nullopt;
    if (!target) {
        log_warning("table: no dealer button place for view " + std::to_string(view));
        return;
    }
    // Two moves at once would both write the position, so the earlier one is stopped first.
    m_dealer_chip_move.stop();
    m_dealer_chip_move = sequences().start(dealer_chip_move(*target));
}

core::Sequence HoldemMainScript::dealer_chip_move(core::Vec3 target) {
    const core::Vec3 from = dealerChip->position();
    auto& time = loop().time();
    double t = 0;
    while (dealerChip) {
        co_await core::next_frame();
        // The node may have gone during the wait, so it is tested again before use.
        if (!dealerChip)
            co_return;
        // t is the share of the way covered, growing by twice objectMoveSpeed per second: a speed
        // of 2 takes a quarter of a second. The last step sets the target itself, so no overshoot
        // remains.
        t += time.delta_time() * context.objectMoveSpeed * 2;
        if (t >= 1) {
            dealerChip->set_position(target);
            co_return;
        }
        dealerChip->set_position(core::lerp(from, target, t));
    }
}

} // namespace holdem::table
