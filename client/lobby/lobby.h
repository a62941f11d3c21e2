#pragma once

#include "client/account/nickname/new_user_name.h"
#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/ref.h"
#include "client/core/screen/message_panel.h"
#include "client/core/screen/screen.h"
#include "client/core/screen/translation_key.h"
#include "client/core/session/enums.h"
#include "client/lobby/create_secret_room_panel.h"
#include "client/lobby/enter_pin_panel.h"
#include "client/lobby/enter_room_panels.h"
#include "client/lobby/room_list.h"
#include "client/lobby/scroll_move_lobby.h"
#include "common/json_text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {
class Button;
class Device;
class Image;
class Label;
class Scene;
class ScrollView;
class TextField;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class DualLoginCheck;
class Radis_Connect;
class WebApiClient;
} // namespace holdem::net

namespace holdem::present {
class AssetBundleLoader;
}

namespace holdem::lobby {

class GameLogPanel;
class HoldemRoomSlot;
class Info;
class Lobby_Attendance;
class Lobby_News;
class Messages_Manager;
class SettingScreen;

// What the lobby screen uses; app start-up fills it.
struct LobbyServices {
    core::ScreenContext screen;
    core::GameData& data;
    net::Radis_Connect& session;
    net::WebApiClient& web;
    net::DualLoginCheck& watchdog;
    present::AssetBundleLoader& assets;
    core::Device& device;
    std::function<void(bool shown)> set_busy;
    // The player's language form of a text.
    std::function<std::string(core::TranslationKey)> translate;
    // Click sounds: "start"-type buttons, a buy-in level picked, and the panels' own buttons.
    std::function<void()> play_start_push;
    std::function<void()> play_room_select;
    std::function<void()> play_push;
    // Applies a layout's screen orientation.
    std::function<void(bool horizontal)> set_orientation;
    // The tournament alarm's reference resolution for a layout; empty until the tournament screens.
    std::function<void(bool horizontal)> swap_alarm_resolution;
    // The machine's master output volume, the music player's and every effect player's, 0 to 1.
    std::function<void(double volume)> set_master_volume;
    std::function<void(double volume)> set_music_volume;
    std::function<void(double volume)> set_effects_volume;
    // The operator's web pages (settings); opened only through the device's web page opener.
    std::string customer_service_url;
    std::string deposit_url;
};

// The lobby's message box and limit notice are panels with a text; OK only closes them.
enum class LobbyMessage { Notice };

enum class CharacterScreenMode { Avatar, Shop };

// The lobby screen's controller: the main panel with the player's profile and money, and the
// hold'em panel with the room list and the buy-in list, up to the join that opens a table. Its
// realtime handlers live for the whole process (lobby_events.h) and reach it through the open
// screens.
class Lobby : public core::Screen, private account::NicknameHost {
public:
    // Scale per second of a pop and of the room-entry panel's animations.
    static constexpr double pop_speed = 5.0;
    // How long the busy indicator of the hold'em button waits for the limit check.
    static constexpr double limit_answer_wait_seconds = 10.0;

    explicit Lobby(LobbyServices services);
    ~Lobby() override;

    // Buttons.
    void HoldemClick();
    void ChangeHoldemListModeClick();
    void SetRoomMemberFilter(int buttonNum);
    void SetRoomSortingOrder();
    void CreateSecretRoom();
    void SelectClick(core::Node& entry);
    void StartClick();
    void PopupOk();
    void ExitTestf();
    void MoneyChargePanelClose();
    void TournamentPanelClick();
    void OnSettingButtonClick();
    void GameLogClick();
    void MailClick();
    void AttendanceOn();
    void NewsPanelOn();
    void InfoClick();
    void EditClick(core::Node& option);
    void EditClick();
    void FullScreenButtonClick();
    void MuteButtonClick();
    void ScreenRotationButtonClick(bool toHorizontalMode);
    void AvatarClick();
    void Bank();
    void OpenWebPage(std::string_view buttonName);
    void OnPaymentButtonClick();
    void ExitClick();
    void ExitYes();

    // Used by the panels and the handlers.
    void MessageBox(std::string message);
    // Refreshes the nickname, the money and the profile from the session (after a new nickname).
    void ReSetting();
    void HoldemPanelTopPanelChange();
    void RoomSlotClick(HoldemRoomSlot& slot);
    void OpenBuyInPanel(bool forcedOpen);
    void Join_OR_CreateRoom();
    void JoinRoom(const Json& answer);
    void CreateRoom();
    void InstanceCircle(double seconds);
    void SocketEmit(std::string name);
    void ScaleBounce(core::Node& target);
    // The accepted PIN goes with this lobby's next "ChangeRoom" (queued by the "Money Check"
    // answer) and nowhere else.
    void keep_accepted_pin(std::string pin) { m_accepted_pin = std::move(pin); }
    void forget_accepted_pin() { m_accepted_pin.reset(); }
    void set_busy(bool shown);
    void set_join_by_rank() { m_join_by_rank = true; }

    // Realtime events, called by the process-wide handlers while this lobby is open.
    void on_rooms_info(const Json& payload);
    void on_money_check_join();
    void on_join_or_creat(const Json& payload);
    void on_request_user_list(const Json& payload);
    void on_send_message();
    void on_room_list(const Json& payload);
    void on_tournament_reward();

    // The panels' ways back to the lobby.
    void show_mail_badge(bool shown);
    void show_main_panel();

    bool IsHoldemStart = false;
    bool is9Player = false;
    bool isAscendingOrder = true;
    core::MaxRoomMamberFilter roomMemberFilter = core::MaxRoomMamberFilter::All;
    int cCount = 0;
    std::int64_t cMoney = 0;
    std::map<std::string, bool, std::less<>> IsScaleBounce;
    // The first hand and the card design of the last hand-history answer.
    int PrevPrimary_key = -1;
    int PrevCard_Option = -1;

    // For tests and programs that drive the lobby.
    std::string message_text() const { return m_message.text(); }
    std::string limit_notice_text() const;
    core::Node* selected_entry() const { return PrevClickObject.get(); }
    std::vector<HoldemRoomSlot*> room_slots() const;
    EnterPinPanel& pin_panel() { return enterPinPanel; }
    EnterRoomPanels& room_entry_panel() { return enterPanel; }
    CreateSecretRoomPanel& create_panel() { return secretRoomPanel; }
    const LobbyServices& services() const { return m_services; }
    Lobby_Attendance* attendance() const { return m_attendance.get(); }
    Lobby_News* news() const { return m_news.get(); }
    Messages_Manager* mail() const { return m_mail.get(); }
    SettingScreen* settings() const { return m_settings.get(); }
    lobby::Info* profile() const { return m_profile.get(); }
    // The hand-history panel while it is open.
    GameLogPanel* game_log() const;

private:
    void bind(core::ViewBinder& views) override;
    void opened() override;
    void update();
    void show_profile();
    void write_money_labels();
    void panel_switch();
    void forget_selection();
    void select(core::Node& entry);
    void show_slot(const core::Node& slot_template, core::Node& content, const RoomInfo& room);
    void fit_content_to_slots();
    core::Sequence limitinfoCheck(bool IsCheck);
    core::Sequence message_alarm();
    core::Sequence scale_bounce(core::NodeRef target);
    core::Sequence busy_pulse(double seconds);
    void show_limit_block(const Json& info);
    void bind_buttons();
    void bind_menu(core::ViewBinder& views);
    void connect_menu();
    void show_mute_look();
    void show_full_screen_look();
    void show_character_screen(CharacterScreenMode mode);
    // The edit popup's nickname: announced on the socket, then the popup closes.
    void nickname_accepted(const std::string& previous, const std::string& name) override;
    void attach_panels(core::ViewBinder& views);

    LobbyServices m_services;

    core::Ref<core::Label> User_Name;
    core::Ref<core::Label> User_Money;
    core::Ref<core::Label> User_Money2;
    core::Ref<core::Label> User_Cash;
    core::Ref<core::Label> User_InfoCash;
    core::Ref<core::Label> User_InfoCash2;
    core::Ref<core::Label> User_InfoGoodsPoint;
    core::Ref<core::Label> User_InfoGoodsPoint2;
    core::NodeRef MainPanel;
    core::NodeRef HoldemPanel;
    core::NodeRef holdemBackground;
    std::vector<core::Ref<core::Label>> Members;
    std::vector<core::NodeRef> buy_in_entries;
    core::NodeRef Panel_6;
    core::NodeRef Panel_9;
    core::Ref<core::Image> CharacterList_2D;
    core::NodeRef Info;
    core::NodeRef Attendance;
    core::NodeRef NewsPanel;
    core::NodeRef MessageAlarm;
    core::NodeRef MoneyChargePenal;
    core::NodeRef ExitTest;
    core::Ref<core::Label> ExitTest_text;
    core::NodeRef HoldemPanelPopup;
    core::MessagePanel<LobbyMessage> m_message;
    core::NodeRef BuyInListPanel;
    core::NodeRef RoomListPanel;
    core::Ref<core::ScrollView> holdemRoomList;
    core::Ref<core::Label> listModeButtonText;
    std::array<core::Ref<core::Image>, 3> roomMemberButtons;
    std::array<core::Ref<core::Label>, 3> roomMemberButtonTexts;
    core::Ref<core::Label> sortByButInButtonText;
    core::Ref<core::Image> ProfileEmblem;
    core::Ref<core::Image> HoldemPanel_ProfileEmblem;
    core::Ref<core::Image> HoldemPanel_CharacterList_2D;
    core::Ref<core::Label> HoldemPanel_Name;
    core::Ref<core::Label> HoldemPanel_Money;
    std::map<std::string, core::Ref<core::Button>, std::less<>> m_buttons;
    // While full screen, and windowed.
    std::array<std::string, 2> screenModeSprite{"spritebundle/UI/FullScreen_Off.png",
                                                "spritebundle/UI/FullScreen_On.png"};
    core::Ref<core::Image> fullScreenButton;
    // Sounding, and muted.
    std::array<std::string, 2> muteModeSprite{"spritebundle/UI/Toggle_On.png",
                                              "spritebundle/UI/Toggle_Off.png"};
    core::Ref<core::Image> muteButton;
    core::NodeRef Edit;
    core::Ref<core::TextField> inputField;
    account::NewUserName m_nickname;
    core::NodeRef Option;
    core::NodeRef settingScreen;
    core::NodeRef gameLogPanel;
    core::NodeRef GamLogContent;
    core::NodeRef TournamentPanel;
    core::NodeRef CharacterSelect;
    core::NodeRef Exit;
    std::map<std::string, std::string, std::less<>> urlDictionary;

    CreateSecretRoomPanel secretRoomPanel;
    EnterPinPanel enterPinPanel;
    EnterRoomPanels enterPanel;

    std::vector<core::Subscription> m_slot_clicks;
    core::NodeRef PrevClickObject;
    // The join prepared by rank (the create panel, an automatic choice) rather than by a listed
    // room: it goes out as "Join OR Creat" in either list mode.
    bool m_join_by_rank = false;
    core::SequenceHandle m_limit_check;
    std::optional<std::string> m_accepted_pin;

    core::Ref<Lobby_Attendance> m_attendance;
    core::Ref<Lobby_News> m_news;
    core::Ref<Messages_Manager> m_mail;
    core::Ref<SettingScreen> m_settings;
    core::Ref<lobby::Info> m_profile;
};

// Puts a `Lobby` on a lobby scene as it starts.
Lobby& open_lobby_screen(core::Scene& scene, LobbyServices services);

} // namespace holdem::lobby
