// The main panel's other buttons: the screen and sound toggles, the web pages, exit, the profile
// and its nickname edit, the panels of the lobby's services, and the screens that are still
// stand-ins (a titled panel with a close).
#include "client/core/device.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/lobby/game_log_panel.h"
#include "client/lobby/lobby.h"
#include "client/lobby/lobby_attendance.h"
#include "client/lobby/lobby_news.h"
#include "client/lobby/messages_manager.h"
#include "client/lobby/profile_info.h"
#include "client/lobby/setting_screen.h"
#include "client/net/session/radis_connect.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

namespace holdem::lobby {
namespace {

using core::set_shown;

// An image that was not found is skipped, which lets the toggles set their look without checking
// first.
void set_look(const core::Ref<core::Image>& image, const std::string& sprite) {
    if (image)
        image->set_sprite(sprite);
}

} // namespace

// Collects the menu's views by node name. The buttons go into m_buttons under the same names that
// connect_menu looks up, so a rename has to be made in both places.
void Lobby::bind_menu(core::ViewBinder& views) {
    // These two nodes are bound twice: as images here, for their changing look, and as buttons
    // below, for their clicks.
    fullScreenButton = views.get<core::Image>("fullScreenButton");
    muteButton = views.get<core::Image>("muteButton");
    Edit = views.node("Edit");
    inputField = views.get<core::TextField>("inputField");
    m_nickname.bind(inputField, views.get<core::Button>("EditApply"));
    settingScreen = views.node("settingScreen");
    TournamentPanel = views.node("TournamentPanel");
    CharacterSelect = views.node("CharacterSelect");
    Exit = views.node("Exit");
    for (const char* name : {"TournamentButton",
                             "GameLogButton",
                             "MailButton",
                             "NewsButton",
                             "AttendanceButton",
                             "SettingButton",
                             "ShopButton",
                             "PaymentButton",
                             "CustomerServiceButton",
                             "ExitButton",
                             "InfoButton",
                             "AvatarButton",
                             "fullScreenButton",
                             "muteButton",
                             "ScreenRotationButton",
                             "InfoEditButton",
                             "EditClose",
                             "ExitYes",
                             "ExitNo",
                             "InfoClose",
                             "TournamentPanelClose",
                             "CharacterSelectClose"})
        m_buttons[name] = views.get<core::Button>(name);
    // Has to follow the binding of settingScreen, because the settings component is added to that
    // node.
    attach_panels(views);
    if (core::Node* sweep = views.node("ScrollMove_Lobby").get())
        sweep->add<ScrollMove_Lobby>(loop());
}

// Adds each panel's component to its node, keeps a ref to it and binds it. A panel whose node is
// absent leaves its ref empty, which the click methods test for. Names missing inside a panel are
// only logged, so the lobby still opens.
void Lobby::attach_panels(core::ViewBinder& views) {
    auto report = [&views](const std::vector<std::string>& missing) {
        for (const std::string& name : missing)
            log_warning(views.scene_name() + ": a lobby panel has no " + name);
    };
    if (Info) {
        auto& info = Info->add<lobby::Info>();
        m_profile = core::ref_of(info);
        report(info.Bind(m_services.data));
        // The level pictures, level 1 first.
        for (int level = 1;; ++level) {
            auto sprite =
                m_services.assets.GetAssetBundleSprite("Level/Emblem_" + std::to_string(level), false);
            // The first missing number ends the list. With Emblem_1 to Emblem_3 present and
            // Emblem_4 absent, three pictures are stored and level 1 sits at index 0. The
            // numbering therefore must have no gaps.
            if (!sprite)
                break;
            info.m_LevelEmblems.push_back(*sprite);
        }
    }
    if (Attendance) {
        auto& board = Attendance->add<Lobby_Attendance>();
        m_attendance = core::ref_of(board);
        report(board.Bind(*this));
    }
    if (NewsPanel) {
        // The mail component is made before the news one because Lobby_News::Bind takes a pointer
        // to it.
        core::Node* page = NewsPanel->find_by_name("Messages");
        if (page) {
            auto& mail = page->add<Messages_Manager>();
            m_mail = core::ref_of(mail);
            report(mail.Bind(*this));
        }
        auto& news = NewsPanel->add<Lobby_News>();
        m_news = core::ref_of(news);
        report(news.Bind(*this, m_mail.get()));
    }
    if (settingScreen) {
        auto& settings = settingScreen->add<SettingScreen>();
        m_settings = core::ref_of(settings);
        report(settings.Bind(*this));
    }
}

// Ties each button from m_buttons to its action, so it must run after bind_menu has filled that
// map.
void Lobby::connect_menu() {
    on_click(m_buttons["TournamentButton"], [this] { TournamentPanelClick(); });
    on_click(m_buttons["GameLogButton"], [this] { GameLogClick(); });
    on_click(m_buttons["MailButton"], [this] { MailClick(); });
    on_click(m_buttons["NewsButton"], [this] { NewsPanelOn(); });
    on_click(m_buttons["AttendanceButton"], [this] { AttendanceOn(); });
    on_click(m_buttons["SettingButton"], [this] { OnSettingButtonClick(); });
    on_click(m_buttons["ShopButton"], [this] { Bank(); });
    on_click(m_buttons["AvatarButton"], [this] { AvatarClick(); });
    on_click(m_buttons["PaymentButton"], [this] { OnPaymentButtonClick(); });
    // Step 11: the web page button opens the page registered under its own name.
    if (const auto& web_page = m_buttons["CustomerServiceButton"])
        on_click(web_page, [this, name = web_page->node().name()] { OpenWebPage(name); });
    on_click(m_buttons["ExitButton"], [this] { ExitClick(); });
    on_click(m_buttons["ExitYes"], [this] { ExitYes(); });
    // "No" runs the same ExitClick as the exit button, and InfoClose below shares InfoClick with
    // InfoButton: opening and closing go through one method.
    on_click(m_buttons["ExitNo"], [this] { ExitClick(); });
    on_click(m_buttons["InfoButton"], [this] { InfoClick(); });
    on_click(m_buttons["InfoClose"], [this] { InfoClick(); });
    // The profile's "Window" node is handed over so that EditClick can hide it while the nickname
    // is edited and bring it back afterwards.
    on_click(m_buttons["InfoEditButton"], [this] {
        if (Info)
            if (core::Node* window = Info->find_by_name("Window"))
                EditClick(*window);
    });
    on_click(m_buttons["EditClose"], [this] { EditClick(); });
    if (inputField)
        on(inputField->on_value_changed(),
           std::function<void(const std::string&)>(
               [this](const std::string& text) { m_nickname.Apply_Interactable(text); }));
    on_click(m_nickname.Apply(), [this] { sequences().start(m_nickname.UserNameEdit()); });
    on_click(m_buttons["fullScreenButton"], [this] { FullScreenButtonClick(); });
    on_click(m_buttons["muteButton"], [this] { MuteButtonClick(); });
    // Missing settings count as vertical, so the first click then asks for the horizontal lobby.
    on_click(m_buttons["ScreenRotationButton"], [this] {
        const auto& settings = m_services.data.clientSaveData;
        ScreenRotationButtonClick(!(settings && settings->isHorizontalMode));
    });
    // The lambda copies a pointer to the member ref, not to the loop variable, so it stays valid
    // as long as the lobby does. The close button is found by the panel's name, as
    // "TournamentPanel" plus "Close".
    for (auto* panel : {&TournamentPanel, &CharacterSelect})
        if (*panel)
            on_click(m_buttons[(*panel)->name() + "Close"], [panel] { set_shown(*panel, false); });
}

// Index 1 is the muted picture and index 0 the one with sound; without settings the sound counts
// as on.
void Lobby::show_mute_look() {
    const auto& settings = m_services.data.clientSaveData;
    set_look(muteButton, muteModeSprite[settings && settings->isMute ? 1 : 0]);
}

// The order here is the other way round from the mute pictures: index 0 is shown in full screen,
// index 1 in a window.
void Lobby::show_full_screen_look() {
    const bool full = m_services.device.full_screen() == core::FullScreen::FullScreen;
    set_look(fullScreenButton, screenModeSprite[full ? 0 : 1]);
}

void Lobby::FullScreenButtonClick() {
    auto& device = m_services.device;
    const bool full = device.full_screen() == core::FullScreen::FullScreen;
    device.set_full_screen(full ? core::FullScreen::Windowed : core::FullScreen::FullScreen);
    // The look is read back from the device rather than from the requested mode, so it shows what
    // the device reports.
    show_full_screen_look();
}

void Lobby::MuteButtonClick() {
    auto& data = m_services.data;
    core::ClientSaveData& settings = data.m_ClientSaveData();
    settings.isMute = !settings.isMute;
    // Muting sends volume 0 but leaves masterVolume alone. A player at 0.7 therefore goes to 0 and
    // returns to 0.7 on the next click.
    if (m_services.set_master_volume)
        m_services.set_master_volume(settings.isMute ? 0.0 : settings.masterVolume);
    show_mute_look();
    // Kept across runs, as every other setting is.
    data.Game_Info_Save();
}

// Stores the new orientation, applies it and then loads the lobby scene made for it.
void Lobby::ScreenRotationButtonClick(bool toHorizontalMode) {
    auto& data = m_services.data;
    // The setting is changed and saved before the load starts, because the lobby and the choice of
    // table scene both read the orientation from it.
    data.m_ClientSaveData().isHorizontalMode = toHorizontalMode;
    if (m_services.set_orientation)
        m_services.set_orientation(toHorizontalMode);
    data.Game_Info_Save();
    if (m_services.swap_alarm_resolution)
        m_services.swap_alarm_resolution(toHorizontalMode);
    auto& session = m_services.session;
    session.process_sequences().start(session.scenes().LoadSceneAsync(
        toHorizontalMode ? core::Scene_Index::H_Lobby : core::Scene_Index::V_Lobby));
}

// A button registered with an empty address is treated like one that is not registered: it is
// logged and nothing opens.
void Lobby::OpenWebPage(std::string_view buttonName) {
    const auto found = urlDictionary.find(buttonName);
    if (found == urlDictionary.end() || found->second.empty()) {
        log_info("No URL found for button: " + std::string(buttonName));
        return;
    }
    m_services.device.open_url(found->second);
}

void Lobby::OnPaymentButtonClick() {
    if (m_services.deposit_url.empty()) {
        log_info("lobby: no deposit page is set");
        return;
    }
    m_services.device.open_url(m_services.deposit_url);
}

void Lobby::ExitClick() {
    if (Exit)
        ScaleBounce(*Exit);
}

void Lobby::ExitYes() {
    m_services.device.quit();
}

void Lobby::InfoClick() {
    if (Info)
        ScaleBounce(*Info);
}

// Opens the nickname editor and flips the given node's visibility. The node is remembered in
// Option so that the overload without arguments can flip it back.
void Lobby::EditClick(core::Node& option) {
    if (Edit)
        ScaleBounce(*Edit);
    Option = option.ref();
    Option->set_active(!Option->active_self());
}

// Closes the editor and undoes what the other overload did. It copes with an empty Option.
void Lobby::EditClick() {
    if (Edit)
        ScaleBounce(*Edit);
    if (Option)
        Option->set_active(!Option->active_self());
    if (inputField) {
        inputField->set_text("");
        inputField->set_placeholder("");
    }
    // Forgetting the node keeps another close from flipping its visibility a second time.
    Option.reset();
}

// Sends the old and the new name to the server, closes the editor and refreshes the places that
// show the profile.
void Lobby::nickname_accepted(const std::string& previous, const std::string& name) {
    m_services.session.SocketEmit(protocol::event::Socket_Players_Name_Change, {previous, name});
    EditClick();
    ReSetting();
}

// Refreshes both the lobby's own profile display and the profile window; the latter is skipped
// when that panel was not found.
void Lobby::ReSetting() {
    show_profile();
    if (m_profile)
        m_profile->Setting();
}

void Lobby::AvatarClick() {
    show_character_screen(CharacterScreenMode::Avatar);
}

void Lobby::Bank() {
    show_character_screen(CharacterScreenMode::Shop);
}

// The avatar and shop screens share one panel and differ in the title shown. Both titles are set
// on each call because the node keeps its state from the last opening.
void Lobby::show_character_screen(CharacterScreenMode mode) {
    if (!CharacterSelect)
        return;
    if (core::Node* title = CharacterSelect->find_by_name("Title"))
        title->set_active(mode == CharacterScreenMode::Avatar);
    if (core::Node* title = CharacterSelect->find_by_name("ShopTitle"))
        title->set_active(mode == CharacterScreenMode::Shop);
    CharacterSelect->set_active(true);
}

void Lobby::TournamentPanelClick() {
    set_shown(TournamentPanel, true);
}

void Lobby::OnSettingButtonClick() {
    if (m_settings)
        m_settings->Show();
}

// Creates the hand-history panel from the template that fits the orientation, binds it and starts
// loading. Each successful click adds a new panel node, and gameLogPanel points to the latest.
void Lobby::GameLogClick() {
    if (m_services.play_start_push)
        m_services.play_start_push();
    set_busy(true);
    const bool horizontal =
        m_services.data.clientSaveData && m_services.data.clientSaveData->isHorizontalMode;
    auto panel = m_services.assets.GetAssetBundleTemplate(horizontal ? "Lobby/GameLogPanel_Horizontal"
                                                                     : "Lobby/GameLogPanel_Vertical");
    // The template is checked before the main panel is hidden, so a failure leaves the lobby
    // usable with the busy state lifted.
    if (!panel) {
        log_warning("lobby: no hand-history panel");
        set_busy(false);
        return;
    }
    set_shown(MainPanel, false);
    core::Node& made = node().add_child(std::move(panel));
    // The panel starts hidden, and nothing in this method shows it again.
    made.set_active(false);
    auto& log = made.add<GameLogPanel>();
    for (const std::string& name : log.Bind(*this))
        log_warning("hand-history panel: no " + name);
    gameLogPanel = made.ref();
    // The list content is known only after Bind, and a panel without one leaves this ref empty.
    GamLogContent = log.list_content() ? log.list_content()->ref() : core::NodeRef();
    log.Load();
}

GameLogPanel* Lobby::game_log() const {
    core::Node* panel = gameLogPanel.get();
    // A panel already marked for destruction can still be reached through the ref, so it is
    // treated as gone.
    return panel && !panel->destroy_pending() ? panel->get<GameLogPanel>() : nullptr;
}

// Undoes the hiding of the main panel done by GameLogClick.
void Lobby::show_main_panel() {
    set_shown(MainPanel, true);
}

// The news panel on its mail tab.
void Lobby::MailClick() {
    if (!m_news)
        return;
    // The panel is shown before its tab is picked, so the mail tab is the last one chosen.
    m_news->Show();
    m_news->OnMenuClick("Messages_2D");
}

void Lobby::AttendanceOn() {
    if (m_attendance)
        m_attendance->Show();
}

void Lobby::NewsPanelOn() {
    if (m_news)
        m_news->Show();
}

} // namespace holdem::lobby
