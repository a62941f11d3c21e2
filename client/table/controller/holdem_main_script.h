#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"
#include "client/core/screen/screen.h"
#include "client/core/session/enums.h"
#include "client/core/util/custom_function.h"
#include "client/table/controller/table_services.h"
#include "client/table/pot/chip_pile.h"
#include "client/table/pot/pot_counter.h"
#include "client/table/seats/seat_context.h"
#include "client/table/seats/seat_views.h"
#include "common/json_text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace holdem::core {
class Button;
class Image;
class Label;
class Scene;
class Toggle;
} // namespace holdem::core

namespace holdem::table {

class ActionPanel;
class BetPanelLink;
class BettingPanel;
class HoldemTableSettings;
class OtherPlayerScript;
class PlayerMatchSFXList;
class PlayerScript;
enum class BlindKind;

inline constexpr int local_view = local_view_index;
// "RoomBlind" "DB" when nobody deals.
inline constexpr int no_dealer = -1;

// A stack of the stack list: the seat slot (0 the local seat, k + 1 opponent view k) and its
// chips for the street.
struct SeatMoney {
    int slot = 0;
    double value = 0;
    friend bool operator==(const SeatMoney&, const SeatMoney&) = default;
};

// `HoldemMainScript`: the table screen's controller (all four table scenes). It follows the server
// from the room snapshot and the player list through the blinds and the deal to the first turn,
// and forwards what the betting, the streets, the showdown, participation and room moves do to
// its hooks. Its session-group handlers live for the process (table_events.h) and reach it
// through the open screens; its screen-group handlers live exactly as long as it does.
class HoldemMainScript : public core::Screen {
public:
    // How long the table waits for its room before going back to the lobby.
    static constexpr double room_wait_seconds = 30.0;
    // How long the loss-limit report may go unanswered.
    static constexpr double loss_limit_answer_seconds = 10.0;
    // Between two "RoomTableClear" asks while the table-clear answer is missing.
    static constexpr double table_clear_ask_again_seconds = 10.0;
    // The deal: after each throw, after each round, and once more after the second round.
    static constexpr double throw_interval_seconds = 0.1;
    static constexpr double round_pause_seconds = 0.2;
    static constexpr double deal_end_pause_seconds = 0.5;
    // The squeeze closes this share of the turn, and one more second, into the local turn.
    static constexpr double squeeze_close_share = 0.3;
    static constexpr double squeeze_close_extra_seconds = 1.0;

    explicit HoldemMainScript(TableServices services);
    ~HoldemMainScript() override;

    // Seating and the snapshot.
    void SetPlayerImage();
    void SetOtherPlayer(const Json& entry, int seat);
    void PlayerSetting(int view, int seat, int character);
    void RoomSetting(const Json& snapshot);
    void RoomReset();
    // Moves the dealer button to dealerChipPoints[view + 1].
    void DealerChipMove(int view);
    void UsingMessageBox_OK(std::string message);
    // Leaves the table for the lobby: "Room Exit" at once, then the lobby scene.
    void GoLobby();
    void ChangeBettingPanel();
    void RequestSpeed() {}

    // Between hands and the start of a hand.
    core::SequenceHandle AllReadyFunction();
    void SetBlind();
    void CardSet();
    void BlindSetting(const Json& event);
    void UserMoneyListUpdate(const Json& event);
    void AntePay();
    void CardSetting(const Json& event);
    void GameStart(const Json& event);
    void BlindPay();

    // The betting turn. The event form takes "Betting" and a street's first turn; the other form
    // runs the local turn's clock from startTime seconds.
    void Betting(const Json& event);
    void Betting(double startTime);
    // Button 0, 1 or 2 of the action panel; also the automatic actions.
    void OnClickActionButton(int button);
    void SendBetting();
    void CallMoney(std::int64_t amount);
    // Queues "ACTION" with Room_ActionType = type and Room_Action = action.
    void RadisShoot(int type, std::string action);
    void RankSetting(const Json& event);
    void ChangeToggle(const core::Toggle& toggle);
    // "ACTION": the server's fold of the local player.
    void ServerFold(const Json& event);
    // PrevChips + User_InGameChips.
    std::int64_t all_local_chips() const;
    // curPanel's bet panel, and the action panel; null when the scene has none.
    BettingPanel* bet_panel() const;
    ActionPanel* action_panel() const { return m_action_panel; }

    // The end of a street ("RoundEnd"), kept in MainSequence: the last action, the bets to the pot,
    // the board, and the next street or the showdown; an all-in run-out turns the live hands up
    // and shows the odds.
    void RoundEnd(const Json& event);
    core::Sequence Flap(Json event);
    core::Sequence CommunityCardOpen(Json event);
    core::Sequence OtherPlayerCardOpen(int view, Json cards);
    void RoundStart();
    // Counts the street's money out of TableMoneyUI, then clears every seat's bet badge.
    core::Sequence TableMoneyAni(std::int64_t target);

    // The hand's three ends, each kept in MainSequence: the showdown ("GameEnd"), the fold-win
    // ("FoldEnd") and the lone player's (a "DisConnect" naming the "WinnerIndex"). One end runs at
    // a time: it stops a street end still running, and a further end while it runs is logged and
    // dropped.
    void GameEnd(const Json& event);
    void FoldEnd(const Json& event);
    // A player leaves the table; with "WinnerIndex" the hand ends with the one left.
    void DisConnect(const Json& event);
    // The table made ready for the next hand; with IsAllReadyFunction the between-hands sequence
    // follows.
    void EndDataReset(bool IsAllReadyFunction);

    // The events, as their handlers call them.
    void on_player_list(const Json& payload);
    void on_set_blind(const Json& payload);
    void on_card_setting(const Json& payload);
    void on_set_ante_if_ante_table();
    void on_room_table_clear(const Json& payload);

    // Seat numbers and views. A seat outside 0 .. Room_MaxMember - 1 gives nothing (and a log
    // line naming `what`), and so does a view the scene has no seat view for.
    std::optional<int> view_of_seat(int seat, std::string_view what) const;
    std::optional<int> view_of_seat(const std::string& seat_text, std::string_view what) const;
    OtherPlayerScript* opponent(int view) const;
    bool is_watching() const;

    // The pre-action toggles: setting one on sets the other off.
    bool FoldToggle() const;
    void set_FoldToggle(bool on);
    bool CallToggle() const;
    void set_CallToggle(bool on);
    core::Round_Type Current_Round_Type() const { return round_Type; }
    const std::string& ActionType() const { return actionType; }
    core::NodeRef DragCanvas() const { return dragCanvas; }
    bool squeeze_open() const;

    TableServices& services() { return m_services; }
    core::GameData& data() const { return m_services.data; }
    const core::CustomFunction& custom() const { return m_custom; }
    // The table's sounds; nothing plays when the scene has no sound list.
    void play_main(core::MainPlaying_SFX_List sound) const;

    // Views and positions (scene).
    // The local seat (`player`) and the opponent views (`otherPlayer`), as many as the scene has;
    // the last opponent view stands at the local seat's place.
    SeatViews seats;
    PlayerScript* player() const { return seats.player(); }
    std::vector<core::NodeRef> dealerChipPoints;
    core::NodeRef startPoint;
    core::NodeRef chipPilePoint;
    core::NodeRef backCardForPlayerHandCard;
    std::vector<core::NodeRef> backCardForOtherPlayersHandCard;
    core::NodeRef backCardForCommunityCard;
    core::NodeRef dealerChip;
    std::vector<core::Ref<core::Image>> communityCard;
    std::vector<core::NodeRef> cardLight;
    core::NodeRef actionPanel;
    core::Ref<core::Toggle> checkFoldToggle_;
    core::Ref<core::Toggle> checkCallToggle_;
    core::NodeRef bettingPanel;
    core::NodeRef bettingPanel_After_Preflop;
    core::NodeRef curPanel;
    core::NodeRef dragCanvas;
    core::Ref<core::Image> dragCanvasCharacter;
    core::NodeRef backCard;
    std::vector<core::NodeRef> lightEff;
    std::vector<core::NodeRef> myCardEff;
    std::vector<core::NodeRef> myDestPos;
    double tempCloseTime = 0;
    core::Vec3 initMousePos;
    core::Vec3 backTempPos;
    core::Vec3 myTempPos;
    core::Vec3 cardTempPos;
    core::Vec3 lightEffPos;
    core::Vec3 lightEffTempPos;
    core::NodeRef messageBox_OK;
    core::Ref<core::Label> textInMessageBox_OK;
    core::Ref<core::Image> dealerImage;
    core::NodeRef bigBlindRequestPanel;
    core::NodeRef rebuyPanel;
    core::NodeRef throwingChipsParent;
    double cardOpenSpeed = 4.0;
    double bettingTime = 13.0;
    // What the seat views share with the controller: BettingTimeOn, IsTableChipTrans,
    // objectMoveSpeed, backCardSprite, turnSprites and the nodes they use.
    SeatContext context;
    // The pot label (POTTableMoneyUI) with its count, and the chip pile.
    PotCounter pot;
    ChipPile chipPile;
    core::Ref<core::Label> TableMoneyUI;
    core::NodeRef showDown;
    core::NodeRef Notice;
    core::NodeRef subScript;
    // The in-table menu's buttons the controller switches usable or not.
    core::Ref<core::Button> watchingModeButton;
    core::Ref<core::Button> sitOutButton;
    core::NodeRef participationButton;

    // Hand state.
    core::Round_Type round_Type = core::Round_Type::Start;
    std::vector<int> DOB_List;
    core::PLAYSTATE_Type playState = core::PLAYSTATE_Type::WAIT;
    std::int64_t TableTopChip = 0;
    std::string actionType;
    std::string PrevActionType;
    std::array<std::string, 3> actionString{"FOLD", "CALL", "RAISE"};
    std::array<std::string, 8> actionSprite;
    // The action panel's three button images, as actionSprite entries.
    std::array<std::string, 3> actionButtonSprites;
    double time = 0;
    bool IsTournamentEnd = false;
    bool IsChangeRoom = false;
    bool IsRoomTableClear = false;
    bool HandCardOpen = false;
    std::int64_t lossLimit = 0;
    // From the largest stack to the smallest.
    std::vector<SeatMoney> userMoneyList;
    core::Ref<core::Label> isANTI;
    core::Ref<core::Label> sB;
    core::Ref<core::Label> bB;
    core::Ref<core::Label> minBuyIn;
    core::Ref<core::Label> maxBuyIn;
    std::int64_t PrevChips = 0;
    bool LoadingEnd = false;
    bool IsAllready = false;
    bool All_InLose = false;
    bool BettingSliderSound = false;
    core::SequenceHandle MainSequence;
    std::int64_t Chips = 0;
    double MAX = -1;
    bool ExitReservation = false;
    int Crrent_Index = 0;
    std::string PrevButton;
    bool IsTournamentEndStart = false;

    // What the deal threw, in order, as (view, card order): for tests and scenarios.
    const std::vector<std::pair<int, int>>& thrown() const { return m_thrown; }

private:
    void bind(core::ViewBinder& views) override;
    void opened() override;
    void bind_seats(core::ViewBinder& views);
    void bind_squeeze(core::ViewBinder& views);
    void read_settings(const HoldemTableSettings* settings);
    void register_screen_events();
    void when_first_shown();
    void update_room_labels();
    void update_break_end();

    core::Sequence RoomConnect();
    core::Sequence all_ready_function();
    core::Sequence report_loss_limit();
    core::Sequence wait_for_table_clear();
    core::Sequence dealer_chip_move(core::Vec3 target);
    core::Sequence Shuffle(std::vector<int> views);
    core::Sequence throw_card(int view, int order);
    core::Sequence deal_then_reveal(Json event, std::vector<int> views);

    // RoomSetting's steps.
    void restore_local_seat(const Json& snapshot);
    void restore_own_stack_and_cards(const Json& snapshot);
    int restore_street(const Json& snapshot);
    void restore_board(const Json& snapshot, int shown_cards);
    std::int64_t restore_street_bets(const Json& snapshot);
    void restore_pot(const Json& snapshot, std::int64_t street_bets);
    void restore_action_labels(const Json& snapshot);
    void restore_fold_looks(const Json& snapshot);
    void restore_turn(const Json& snapshot);
    void restore_dealer_button(const Json& snapshot);

    // BlindSetting's steps.
    void show_new_hand_buttons();
    std::int64_t post_blinds(const Json& event, std::vector<int>& posted_views);
    std::int64_t charge_big_blind(int view);
    std::int64_t charge_small_blind(int view, const std::vector<int>& posted_views);
    void charge_local_blind(std::int64_t blind, BlindKind kind);

    // The card squeeze.
    void open_squeeze();
    void update_squeeze();
    void close_squeeze();
    void squeeze_drag(double dx);

    // The street end's parts.
    core::Sequence round_end(Json event);
    core::Sequence run_out_hands(Json& event);
    core::Sequence open_board_card(int k, std::string name);
    bool board_card_face_up(std::size_t k) const;
    // Opens every card of the board not face up yet, in order.
    core::Sequence complete_board(Json board);
    // The odds for the board cards face up now; nothing when they are those of the last refresh.
    void refresh_odds(const Json& event);
    void queue_rank_view();

    // The hand's ends.
    // How a showdown comes: after the river's last action, or at the end of an all-in run-out
    // whose street end has shown the last action and the pot already.
    enum class ShowdownFrom { LastAction, RunOut };
    enum class EndOpening { Table, LonePlayer };
    bool hand_end_running() const { return m_hand_ending && MainSequence.running(); }
    void start_hand_end(std::string_view name, core::Sequence end);
    void open_hand_end(EndOpening opening);
    core::Sequence showdown(Json event, ShowdownFrom from);
    core::Sequence fold_end(Json event);
    core::Sequence SoloEnd(Json event);
    core::Sequence GameEndWinner(Json event, int view, std::int64_t amount, core::NodeRef pile);
    core::Sequence GameEndSubPot(Json event, int view, std::int64_t amount, core::NodeRef pile);
    core::Sequence FoldEndWinner(Json event, int view);
    core::Sequence EmphasizeCommunityCard(int k);
    // The seat's win animation, to its end or until the seat is no longer shown.
    core::Sequence play_win(int view);
    // "+ amount" over the seat, popping in and out.
    void show_plus_money(int view, std::int64_t amount);
    // The pile flies from the middle to the seat's total-money label.
    core::Sequence fly_pile(core::NodeRef pile, int view, double speed);
    // The seat's stack counts up by the amount and ends at its "PlayersAllMoney".
    core::Sequence take_final_stack(const Json& event, int view, std::int64_t amount);
    // The last actor's action as an end event tells it, on an opponent's seat.
    void show_last_action(int view, const Json& event, const std::string& word);
    void count_local_win();
    std::string random_action();

    // The betting turn's parts.
    void bind_betting_panels();
    core::Sequence betting_clock();
    void end_turn_clock();
    core::Sequence show_betting_action(std::int64_t chips, int button, std::int64_t stack);
    void open_bet_panel();
    void close_bet_panel();
    void fold_local_seat();
    void show_opponent_action(int view, const Json& event);
    // The action panel shows actionString and actionButtonSprites.
    void refresh_action_panel();

    void set_menu_buttons(bool watching_usable, bool sit_out_usable);
    // Every button of the action panel.
    void set_action_panel_usable(bool usable);
    // Where the dealer button stands on a place node, in the button's own parent's space.
    std::optional<core::Vec3> dealer_button_place(const core::NodeRef& place) const;
    void show_pre_action_toggles(bool shown);
    friend class BetPanelLink;
    void queue(std::string_view name);
    void debug_line(std::string_view line) const;

    TableServices m_services;
    core::CustomFunction m_custom;
    core::Ref<PlayerMatchSFXList> m_sounds;
    core::Ref<core::Button> m_message_ok;
    core::SequenceHandle m_dealer_chip_move;
    core::SequenceHandle m_all_ready;
    core::SequenceHandle m_room_connect;
    core::SequenceHandle m_deal;
    bool m_first_shown = false;
    std::vector<std::pair<int, int>> m_thrown;
    std::unique_ptr<BetPanelLink> m_bet_link;
    ActionPanel* m_action_panel = nullptr;
    core::SequenceHandle m_turn_clock;
    core::SequenceHandle m_betting_action;
    // The board the odds last showed; -1 before any.
    int m_odds_board = -1;
    // The board of the last street end ("c_card").
    Json m_board;
    // A hand's end (showdown, fold-win, lone player) runs in MainSequence.
    bool m_hand_ending = false;
};

// Puts a `HoldemMainScript` on a table scene as it starts.
HoldemMainScript& open_table_screen(core::Scene& scene, TableServices services);

} // namespace holdem::table
