/*
 * Turns presses in the table's menu into changes of the shared game data, queued packets and calls
 * to the table's hooks. `Bind` must run first: it stores the controller, finds the views and
 * subscribes the buttons and a per-frame check. Leaving and moving either happen at once through a
 * hook or become a reservation, shown by a sliding marker. The reservation is held in two places:
 * the controller's `ExitReservation` says whether one stands, and the data's `Room_Change` whether
 * it is a move or a leave. `IsExitReservation` only says that the marker is sliding.
 */
#include "client/table/menu/holdem_sub_script.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/net/session/radis_connect.h"
#include "client/present/localisation/translation_instance.h"
#include "client/present/sound/sound_manager.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/menu/exit_holdem.h"
#include "client/table/menu/in_game_option_screen.h"
#include "client/table/seats/player_script.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

namespace holdem::table {
namespace {

namespace event = protocol::event;
using core::UserParticipation_Type;

bool is_tournament_table(const core::GameData& data) {
    return data.Room_Type == "Tournament";
}

} // namespace

std::vector<std::string> HoldemSubScript::Bind(HoldemMainScript& mainScript) {
    m_main = &mainScript;
    core::ViewBinder views(node(), node().name());
    HandRank = views.node("HandRank");
    menuPanel = views.node("menuPanel");
    watchingModeButton = views.get<core::Button>("watchingModeButton");
    sitOutButton = views.get<core::Button>("sitOutButton");
    participationButton = views.node("participationButton");
    inGameOptionPanel = views.node("inGameOptionPanel");
    ExitReservationText = views.get<core::Label>("ExitReservationText");
    ExitReservationButton = views.get<core::Button>("ExitReservationButton");
    ExitReservationImage = views.node("ExitReservationImage");
    ChangeRoomButton = views.node("ChangeRoomButton");
    // Index 0 belongs to the big-blind choice and index 1 to the other one, matching the true and
    // false passed by the two button handlers below.
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k);
        bigBlindRequestButtons[k] = views.get<core::Button>("bigBlindRequestButton_" + n);
        bigBlindRequestImg[k] = views.get<core::Image>("bigBlindRequestImg_" + n);
        bigBilndToogle[k] = views.get<core::Toggle>("bigBilndToogle_" + n);
    }

    if (core::Node* options = inGameOptionPanel.get())
        options->add<InGameOptionScreen>().Bind(mainScript.data(), mainScript.services().screen.loop,
                                                present::SoundManager::instance().audio());

    // The self-updater's download is not built at a table yet: the plain question.
    if (core::NodeRef quit = views.node("ExitHoldem"))
        quit->add<ExitHoldem>().Bind(mainScript.services().device, nullptr);

    // Clearing first keeps a second `Bind` from stacking handlers. The handlers capture `this`, so
    // their subscriptions are held by this component, the per-frame one included.
    m_subscriptions.clear();
    auto hook = [this, &views](std::string_view name, std::function<void()> press) {
        if (auto button = views.get<core::Button>(name))
            m_subscriptions.push_back(button->on_click().subscribe(std::move(press)));
    };
    hook("menuButton", [this] { MenuButtonClick(); });
    hook("handRankButton", [this] { HandRankButton(); });
    hook("optionButton", [this] { OptionButtonClick(); });
    hook("watchingModeButton", [this] { WatchingButtonClick(); });
    hook("sitOutButton", [this] { SitOutButtonClick(); });
    hook("participationButton", [this] { ParticipationButtonClick(); });
    hook("exitButton", [this] { ExitButtonClick(); });
    hook("ChangeRoomButton", [this] { OnMovingRoomButtonClick(); });
    hook("bigBlindRequestButton_0", [this] { BigBlindOrNextGameButton(true); });
    hook("bigBlindRequestButton_1", [this] { BigBlindOrNextGameButton(false); });
    m_subscriptions.push_back(mainScript.services().screen.loop.add_update([this] { every_frame(); }));

    // The start-up rule of the participation buttons is the controller's (it runs before the
    // player list is asked for).
    IsOpenHandRank = IsPlayingOpenHandRank = IsTournamentBool = false;
    auto& data = mainScript.data();
    data.FeedBackSet = false;
    if (is_tournament_table(data))
        core::set_shown(ChangeRoomButton, false);
    // Both toggles start off; `BigBlindOrNextGameButton` later turns on exactly one of them.
    for (const auto& toggle : bigBilndToogle)
        if (toggle)
            toggle->set_is_on(false);
    return views.missing();
}

void HoldemSubScript::MenuButtonClick() {
    core::set_shown(menuPanel, !core::shown(menuPanel));
}

// The returned handle is empty when the press is ignored or closes the chart; only an opening
// starts a sequence. A press during the opening is dropped before `IsOpenHandRank` flips, so the
// flag and the shown chart stay in step.
core::SequenceHandle HoldemSubScript::HandRankButton() {
    if (IsPlayingOpenHandRank)
        return {};
    IsOpenHandRank = !IsOpenHandRank;
    if (!IsOpenHandRank) {
        core::set_shown(HandRank, false);
        return {};
    }
    core::set_shown(HandRank, true);
    if (HandRank)
        if (auto* chart = HandRank->get<core::SkeletalAnimation>())
            chart->play("animation");
    return sequences().start(open_hand_rank());
}

core::Sequence HoldemSubScript::open_hand_rank() {
    IsPlayingOpenHandRank = true;
    co_await core::wait_seconds(hand_rank_open_seconds);
    IsPlayingOpenHandRank = false;
}

void HoldemSubScript::OptionButtonClick() {
    core::set_shown(inGameOptionPanel, true);
}

void HoldemSubScript::SitOutButtonClick() {
    leave_for(UserParticipation_Type::SitOut);
}

void HoldemSubScript::WatchingButtonClick() {
    leave_for(UserParticipation_Type::Watching);
}

// Callers must have checked `m_main`. A folded seat, or a round that has reached `End`, no longer
// counts as a live hand, so the player may then sit out or watch.
bool HoldemSubScript::in_live_hand() const {
    const PlayerScript* seat = m_main->player();
    return seat && seat->Play && !seat->fold && m_main->round_Type != core::Round_Type::End;
}

// Does nothing when the player already has the target type or is still in a live hand. Otherwise
// any big-blind request is withdrawn before the type changes.
void HoldemSubScript::leave_for(UserParticipation_Type target) {
    if (!m_main)
        return;
    auto& data = m_main->data();
    if (data.ParticipationType == target || in_live_hand())
        return;
    core::set_shown(m_main->bigBlindRequestPanel, false);
    core::set_shown(m_main->actionPanel, true);
    // `queue` passes on only the event's name, so each data field is written before the packet
    // that concerns it is queued.
    data.User_BigBlindRequest = false;
    queue(event::BigBlindRequest);
    data.ParticipationType = target;
    queue(event::Change_ParticipationType);
}

// A player who is taking part or already booked is left as is. `All_InLose` sends the press to the
// rebuy check, and the participation type then stays unchanged. For example, 150 chips at a blind
// of 200 ask for a rebuy, while exactly 200 chips pass.
void HoldemSubScript::ParticipationButtonClick() {
    if (!m_main)
        return;
    auto& data = m_main->data();
    if (data.ParticipationType == UserParticipation_Type::Participation ||
        data.ParticipationType == UserParticipation_Type::Booking)
        return;
    // Too few chips for the big blind: the rebuy decides whether the player can take part.
    if (data.User_InGameChips < data.Room_Blind)
        m_main->All_InLose = true;
    // The flag may also have been set before this press, and nothing here clears it, so enough
    // chips alone do not get past this test.
    if (m_main->All_InLose) {
        queue(event::RebuyCheck);
        return;
    }
    data.ParticipationType = UserParticipation_Type::Participation;
    queue(event::Change_ParticipationType);
}

void HoldemSubScript::ExitButtonClick() {
    if (!m_main || m_main->data().ChangeScreen)
        return;
    if (is_tournament_table(m_main->data()) && !IsTournamentBool) {
        log_unfilled_hook("the tournament give-up panel");
        return;
    }
    CurrentExit();
}

// Reached from the exit button and from `every_frame`. Outside a tournament the lobby hook runs at
// once if fewer than two members are present, or if the player has no seat, is not playing or has
// folded. That test comes before the slide check, so a moving marker does not delay such a leave.
void HoldemSubScript::CurrentExit() {
    if (!m_main)
        return;
    auto& data = m_main->data();
    if (!is_tournament_table(data) && !IsTournamentBool) {
        const PlayerScript* seat = m_main->player();
        if (data.Room_CurMember < 2 || !seat || !seat->Play || seat->fold)
            call_hook(m_main->services().hooks.GoLobby, "GoLobby (the menu's leave)", *m_main);
    }
    if (IsExitReservation)
        return;
    // Set before the slide starts, so another press cannot toggle the reservation again until the
    // marker arrives.
    IsExitReservation = true;
    // A reserved move becomes a reserved leave.
    if (m_main->ExitReservation && data.Room_Change)
        m_main->ExitReservation = false;
    // `ReservationMove` toggles `ExitReservation`. A standing leave therefore goes from true to
    // false and is cancelled, while a standing move was just set to false and comes back true, now
    // as a leave.
    data.Room_Change = false;
    const std::string text = present::TranslationInstance::instance().Item("Exit reservation");
    if (ExitReservationText && ExitReservationText->text() != text)
        ExitReservationText->set_text(text);
    start_reservation_move();
}

// Reserves the move while the player is in play with at least one other member, and otherwise
// moves at once. Unlike `CurrentExit`, it does not look at the fold: a folded seat with `Play`
// still set gets a reservation.
void HoldemSubScript::ChangeRoom() {
    if (!m_main)
        return;
    auto& data = m_main->data();
    const PlayerScript* seat = m_main->player();
    if (data.Room_CurMember > 1 && seat && seat->Play) {
        // Skipped whole while the marker slides: flipping Room_Change alone would turn a reserved
        // leave into a move.
        if (IsExitReservation)
            return;
        IsExitReservation = true;
        // A reserved leave becomes a reserved move.
        if (m_main->ExitReservation && !data.Room_Change)
            m_main->ExitReservation = false;
        // With a leave reserved, `Room_Change` goes from false to true and the reservation
        // survives as a move. With a move reserved, it goes back to false and the toggle in
        // `ReservationMove` cancels the reservation.
        data.Room_Change = !data.Room_Change;
        core::set_text(ExitReservationText, "방이동 예약");
        start_reservation_move();
        return;
    }
    data.Room_Change = true;
    call_hook(m_main->services().hooks.Move_Room, "Move_Room (the menu's move)", *m_main);
}

// The handle is kept so that `ResetPanel` can stop a slide halfway.
void HoldemSubScript::start_reservation_move() {
    m_marker = sequences().start(ReservationMove());
}

// Toggles the reservation, then slides the marker image to the matching height over several
// frames. The callers prepare `ExitReservation` so that this single toggle gives the state they
// want.
core::Sequence HoldemSubScript::ReservationMove() {
    if (core::Button* marker = ExitReservationButton.get()) {
        if (marker->enabled())
            IsTournamentBool = false;
        marker->set_enabled(false);
    }
    m_main->ExitReservation = !m_main->ExitReservation;
    // The marker button was disabled above and comes back only while a reservation stands.
    if (m_main->ExitReservation && ExitReservationButton)
        ExitReservationButton->set_enabled(true);
    const double target = m_main->ExitReservation ? reserved_height : 0;
    const core::Time& time = m_main->services().screen.loop.time();
    if (core::Node* image = ExitReservationImage.get()) {
        // Reserving from height 0 heads for -90, so the direction is -1; at 100 units a second
        // that takes about 0.9 seconds. Cancelling goes back up with +1.
        const double direction = image->position().y > target ? -1 : 1;
        // The image is tested on each pass because it can disappear while the sequence waits for
        // the next frame. Multiplying by the direction lets one comparison serve both ways.
        while (ExitReservationImage && direction * (target - ExitReservationImage->position().y) > 0) {
            core::Vec3 at = ExitReservationImage->position();
            at.y += direction * time.delta_time() * marker_speed;
            ExitReservationImage->set_position(at);
            co_await core::next_frame();
        }
        if (ExitReservationImage) {
            core::Vec3 at = ExitReservationImage->position();
            // The last step can overshoot by part of a frame's travel, so the height is set to the
            // exact target.
            at.y = target;
            ExitReservationImage->set_position(at);
        }
    }
    IsExitReservation = false;
    co_await core::next_frame();
}

// Drops the reservation without a slide. The sequence is stopped first, or it would go on moving
// the image; a stopped slide never reaches its own clearing of `IsExitReservation`, so that is
// done here.
void HoldemSubScript::ResetPanel() {
    m_marker.stop();
    IsExitReservation = false;
    if (m_main)
        m_main->ExitReservation = false;
    if (core::Node* image = ExitReservationImage.get()) {
        core::Vec3 at = image->position();
        at.y = 0;
        image->set_position(at);
    }
}

// The chosen button is locked and its image shown, while the other button stays usable with its
// toggle on. With true, button 0 is locked, image 0 is shown and toggle 1 is on; with false the
// pairs swap. Each view is optional.
void HoldemSubScript::BigBlindOrNextGameButton(bool isBigBind) {
    if (!m_main)
        return;
    m_main->data().User_BigBlindRequest = isBigBind;
    if (bigBlindRequestButtons[0])
        bigBlindRequestButtons[0]->set_interactable(!isBigBind);
    if (bigBlindRequestButtons[1])
        bigBlindRequestButtons[1]->set_interactable(isBigBind);
    const bool first_usable = !isBigBind;
    if (bigBilndToogle[0])
        bigBilndToogle[0]->set_is_on(first_usable);
    if (bigBilndToogle[1])
        bigBilndToogle[1]->set_is_on(!first_usable);
    if (bigBlindRequestImg[0])
        bigBlindRequestImg[0]->node().set_active(!first_usable);
    if (bigBlindRequestImg[1])
        bigBlindRequestImg[1]->node().set_active(first_usable);
    queue(event::BigBlindRequest);
}

// Polls `ReadyToDie` and clears it after one call, so each request acts once. It goes straight to
// `CurrentExit`, without the tournament and `ChangeScreen` tests of `ExitButtonClick`.
void HoldemSubScript::every_frame() {
    if (!m_main)
        return;
    auto& data = m_main->data();
    if (data.ReadyToDie) {
        CurrentExit();
        data.ReadyToDie = false;
    }
}

// Callers must have checked `m_main`, which is used here without a test.
void HoldemSubScript::queue(std::string name) const {
    m_main->services().session.SocketEmit(std::move(name));
}

} // namespace holdem::table
