#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"
#include "client/core/session/enums.h"

#include <array>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
class Image;
class Label;
class Toggle;
} // namespace holdem::core

namespace holdem::table {

class HoldemMainScript;

// `HoldemSubScript`: the table's menu: sit out, watch and take part, leaving and moving with the
// reservation marker, the hand-rank chart, the options panel and the big-blind choice. It changes
// the participation by queueing packets; the table controller acts on the server's answers.
//
// Nodes bound below the menu's node (`subScript`): menuButton, menuPanel, HandRank (its chart, an
// optional SkeletalAnimation "animation"), handRankButton, optionButton, inGameOptionPanel,
// watchingModeButton, sitOutButton, participationButton, exitButton, ChangeRoomButton,
// ExitReservationButton with its image ExitReservationImage and its text ExitReservationText,
// bigBlindRequestButton_0/1 with bigBlindRequestImg_0/1 and bigBilndToogle_0/1 (in the controller's
// bigBlindRequestPanel).
class HoldemSubScript : public core::Component {
public:
    // The reservation marker: its image's height while a reservation stands, and its speed.
    static constexpr double reserved_height = -90;
    static constexpr double marker_speed = 100;
    // Presses of the hand-rank button are ignored while the chart opens.
    static constexpr double hand_rank_open_seconds = 1.133;

    // Binds the views, hooks the buttons up and starts the menu; returns the names missing.
    std::vector<std::string> Bind(HoldemMainScript& mainScript);

    core::NodeRef HandRank;
    core::NodeRef menuPanel;
    core::Ref<core::Button> watchingModeButton;
    core::Ref<core::Button> sitOutButton;
    core::NodeRef participationButton;
    core::NodeRef inGameOptionPanel;
    core::Ref<core::Label> ExitReservationText;
    core::Ref<core::Button> ExitReservationButton;
    core::NodeRef ExitReservationImage;
    std::array<core::Ref<core::Button>, 2> bigBlindRequestButtons;
    std::array<core::Ref<core::Image>, 2> bigBlindRequestImg;
    std::array<core::Ref<core::Toggle>, 2> bigBilndToogle;
    core::NodeRef ChangeRoomButton;
    bool IsExitReservation = false;
    bool IsOpenHandRank = false;
    bool IsPlayingOpenHandRank = false;
    bool IsTournamentBool = false;

    core::NodeRef MenuPanel() const { return menuPanel; }

    void MenuButtonClick();
    core::SequenceHandle HandRankButton();
    void OptionButtonClick();
    void SitOutButtonClick();
    void WatchingButtonClick();
    void ParticipationButtonClick();
    void ExitButtonClick();
    void OnMovingRoomButtonClick() { ChangeRoom(); }
    void ChangeRoom();
    void BigBlindOrNextGameButton(bool isBigBind);
    void ResetPanel();
    // Leave now when the hand allows it, and reserve the leave (or cancel the reservation).
    void CurrentExit();

    const core::SequenceHandle& marker_slide() const { return m_marker; }

private:
    void leave_for(core::UserParticipation_Type target);
    bool in_live_hand() const;
    void start_reservation_move();
    core::Sequence ReservationMove();
    core::Sequence open_hand_rank();
    void queue(std::string name) const;
    void every_frame();

    HoldemMainScript* m_main = nullptr;
    std::vector<core::Subscription> m_subscriptions;
    core::SequenceHandle m_marker;
};

} // namespace holdem::table
