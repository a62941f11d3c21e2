/*
 * Runs the hold'em table screen: it ties scene nodes to members, sets the starting state and
 * offers helpers for seats, toggles, messages and sound. bind() has to run before opened(),
 * because opened() works on the views that bind() stored. opened() then starts RoomConnect(), a
 * coroutine that waits for a room id before it queues the player list request, while a per-frame
 * callback keeps the labels current. Room data, participation and the connection are shared
 * through m_services, and seat numbers become view numbers through view_of_seat().
 */
#include "client/table/controller/holdem_main_script.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/uniform_random.h"
#include "client/net/session/radis_connect.h"
#include "client/net/session/scene_names.h"
#include "client/net/watchdog/scene_switcher.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/controller/bet_panel_link.h"
#include "client/table/controller/table_screen_events.h"
#include "client/table/props/game_result_banner.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/scene_settings.h"
#include "common/log.h"
#include "common/protocol/event_names.h"

#include <charconv>

namespace holdem::table {
namespace {

namespace event = protocol::event;
using core::set_shown;
using core::set_text;

constexpr int dealer_figures = 3;

} // namespace

// m_custom is built from m_services.data and not from the parameter, which has been moved from by
// then. Members initialise in the order the class declares them, so m_services has to stay
// declared ahead of m_custom.
HoldemMainScript::HoldemMainScript(TableServices services)
    : core::Screen(services.screen), pot(services.screen.loop), chipPile(services.data),
      m_services(std::move(services)), m_custom(m_services.data) {}

HoldemMainScript::~HoldemMainScript() = default;

// Looks views up by name, so renaming a node in the scene needs the same change here. The card
// lists grow by push_back, so a second call would append another five entries.
void HoldemMainScript::bind(core::ViewBinder& views) {
    // What the seat views are made with first.
    m_sounds = views.get<PlayerMatchSFXList>("PlayerMatchSFXList");
    chipPilePoint = views.node("chipPilePoint");
    throwingChipsParent = views.node("throwingChipsParent");
    bind_squeeze(views);
    read_settings(views.get<HoldemTableSettings>("Canvas").get());
    bind_seats(views);
    startPoint = views.node("startPoint");
    backCardForPlayerHandCard = views.node("backCardForPlayerHandCard");
    backCardForCommunityCard = views.node("backCardForCommunityCard");
    dealerChip = views.node("dealerChip");
    // Index k is the same board position in both lists: communityCard[2] and cardLight[2] come
    // from communityCard_2 and cardLight_2.
    for (int k = 0; k < 5; ++k) {
        communityCard.push_back(views.get<core::Image>("communityCard_" + std::to_string(k)));
        cardLight.push_back(views.node("cardLight_" + std::to_string(k)));
    }
    actionPanel = views.node("actionPanel");
    checkFoldToggle_ = views.get<core::Toggle>("checkFoldToggle_");
    checkCallToggle_ = views.get<core::Toggle>("checkCallToggle_");
    bettingPanel = views.node("bettingPanel");
    bettingPanel_After_Preflop = views.node("bettingPanel_After_Preflop");
    messageBox_OK = views.node("messageBox_OK");
    textInMessageBox_OK = views.get<core::Label>("textInMessageBox_OK");
    dealerImage = views.get<core::Image>("dealerImage");
    bigBlindRequestPanel = views.node("bigBlindRequestPanel");
    rebuyPanel = views.node("rebuyPanel");
    pot.POTTableMoneyUI = views.get<core::Label>("POTTableMoneyUI");
    // Copies the node found near the top of bind(), so that lookup has to stay ahead of this line.
    chipPile.chipPilePoint = chipPilePoint;
    TableMoneyUI = views.get<core::Label>("TableMoneyUI");
    showDown = views.node("showDown");
    // The banner component is added to the banner's parent, not to the banner itself, so both
    // nodes must exist; otherwise no component is made.
    if (core::NodeRef banner = views.node("resultBanner"); banner && banner->parent()) {
        auto& result = banner->parent()->add<GameResultBanner>();
        result.resultBanner = banner;
        result.resultImage = views.node("resultImage");
    }
    Notice = views.node("Notice");
    subScript = views.node("subScript");
    watchingModeButton = views.get<core::Button>("watchingModeButton");
    sitOutButton = views.get<core::Button>("sitOutButton");
    participationButton = views.node("participationButton");
    isANTI = views.get<core::Label>("isANTI");
    sB = views.get<core::Label>("sB");
    bB = views.get<core::Label>("bB");
    minBuyIn = views.get<core::Label>("minBuyIn");
    maxBuyIn = views.get<core::Label>("maxBuyIn");
    m_message_ok = views.get<core::Button>("messageBox_OK_Button");
    bind_betting_panels();
}

// With null settings the members keep the values they already had. The bettingTime read here lasts
// only until opened() replaces it with the room's speed.
void HoldemMainScript::read_settings(const HoldemTableSettings* settings) {
    if (!settings)
        return;
    cardOpenSpeed = settings->cardOpenSpeed;
    bettingTime = settings->bettingTime;
    actionSprite = settings->actionSprite;
    take_scene_settings(context, *settings);
}

void HoldemMainScript::opened() {
    auto& data = m_services.data;
    // Step 1.
    MAX = -1;
    // Registered before RoomConnect() is started, and so before that sequence can queue the player
    // list request.
    register_screen_events();
    round_Type = core::Round_Type::Start;
    All_InLose = false;
    lossLimit = data.User_InGameChips;
    data.Room_State = "";
    // A value of 1 becomes 0; every other value, 0 included, becomes 3. Running this twice from 1
    // would therefore give 0 and then 3.
    data.IsTournamenting = data.IsTournamenting == 1 ? 0 : 3;
    data.ReadyToDie = false;
    // The opponents' rings run at the room's speed from the start, not at the scene's value.
    bettingTime = data.Room_FastSpeed ? 8.0 : 13.0;
    // The menu's start-up rule: Client_Index reads the participation, so it is set before the
    // player list is asked for.
    if (data.Room_Index >= data.Room_MaxMember) {
        data.ParticipationType = core::UserParticipation_Type::Watching;
        set_menu_buttons(true, true);
        set_shown(participationButton, true);
    } else {
        data.ParticipationType = core::UserParticipation_Type::Participation;
        set_shown(participationButton, false);
    }
    // Step 2.
    m_room_connect = sequences().start(RoomConnect());
    // Step 3.
    set_FoldToggle(false);
    set_CallToggle(false);
    show_pre_action_toggles(false);
    curPanel = bettingPanel;
    set_shown(messageBox_OK, false);
    on_click(m_message_ok, [this] { set_shown(messageBox_OK, false); });
    // Subscribed after the toggles were reset above, so that reset cannot reach ChangeToggle().
    // The lambda captures the raw pointer because the loop's own copy of the reference is gone
    // once the loop ends.
    for (const auto& toggle : {checkFoldToggle_, checkCallToggle_})
        if (core::Toggle* pre_action = toggle.get())
            keep(pre_action->on_value_changed().subscribe(
                [this, pre_action](bool) { ChangeToggle(*pre_action); }));
    // Step 4.
    when_first_shown();
    // These values are polled each frame, so code that changes the room data need not notify the
    // labels.
    every_frame([this] {
        update_room_labels();
        update_break_end();
        update_squeeze();
    });
}

void HoldemMainScript::when_first_shown() {
    auto& data = m_services.data;
    // A generator supplied in the services takes precedence over the asset loader's own, which
    // lets a caller control the draw.
    auto& random = m_services.random ? *m_services.random : m_services.assets.random();
    // With dealer_figures at 3 the call is range(1, 4). The number ends the sprite name, so a 2
    // loads GamePlaying/InGameDealer2. The draw happens even without a dealer image, so the
    // generator advances either way.
    const int figure = random.range(1, dealer_figures + 1);
    if (dealerImage)
        dealerImage->set_sprite(
            m_services.assets.GetAssetBundleSprite("GamePlaying/InGameDealer" + std::to_string(figure), false)
                .value_or(""));
    // A User_Character that matches no enumerator leaves the picture as it was. The sprite name is
    // built from enum_name(), so renaming an enumerator also changes which asset is looked up.
    if (const auto character = core::enum_from_value<core::Character_Name>(data.User_Character);
        character && dragCanvasCharacter)
        dragCanvasCharacter->set_sprite(
            m_services.assets
                .GetAssetBundleSprite("GamePlaying/" + std::string(core::enum_name(*character)), false)
                .value_or(""));
    if (data.Room_Index >= data.Room_MaxMember)
        set_shown(actionPanel, false);
}

// Checks Room_ID once a frame and adds up frame times until it is filled. If the id is already
// there, the loop is skipped and the request is queued without waiting.
core::Sequence HoldemMainScript::RoomConnect() {
    auto& data = m_services.data;
    auto& time = loop().time();
    log_info("방 연결 코루틴 실행  : RoomConnect()");
    double waited = 0;
    while (!data.Room_ID || data.Room_ID->empty()) {
        co_await core::next_frame();
        waited += time.delta_time();
        if (waited > room_wait_seconds) {
            log_warning("table: no room within " + std::to_string(room_wait_seconds) +
                        " s; back to the lobby");
            // The lobby load is started on the session's sequences, not this screen's, so it does
            // not depend on a sequence owned by the scene being left. The co_return then keeps the
            // player list request from being queued.
            auto& session = m_services.session;
            session.process_sequences().start(session.scenes().LoadSceneAsync(net::lobby_scene(data)));
            co_return;
        }
    }
    SetPlayerImage();
    data.Room_CurMember = 1;
    queue(event::PlayerList);
    log_info("SendPacket : PlayerList");
}

void HoldemMainScript::update_room_labels() {
    const auto& data = m_services.data;
    // Compares before writing, because this runs every frame and an unchanged label should not be
    // set again.
    auto write = [](const core::Ref<core::Label>& label, std::string text) {
        if (label && label->text() != text)
            label->set_text(std::move(text));
    };
    write(isANTI, data.Room_IsAnte ? "ANTI : True" : "ANTI : False");
    write(minBuyIn, "MIN BuyIn : " + std::to_string(data.Room_BuyIn));
    // The upper limit is derived, not stored: a buy-in of 500 shows 2000.
    write(maxBuyIn, "MAX BuyIn : " + std::to_string(4 * data.Room_BuyIn));
}

// Relies on the order of Round_Type: Flop and every value after it select the later panel. Only
// curPanel changes; neither node is shown or hidden here.
void HoldemMainScript::ChangeBettingPanel() {
    curPanel = round_Type >= core::Round_Type::Flop ? bettingPanel_After_Preflop : bettingPanel;
}

// An empty message keeps the text already in the box, but the box still opens.
void HoldemMainScript::UsingMessageBox_OK(std::string message) {
    if (!message.empty())
        set_text(textInMessageBox_OK, std::move(message));
    set_shown(messageBox_OK, true);
}

bool HoldemMainScript::FoldToggle() const {
    return checkFoldToggle_ && checkFoldToggle_->is_on();
}

// Turning this toggle on clears the call toggle, while turning it off leaves the other alone. With
// set_CallToggle() doing the mirror image, both may be off, but these setters never leave both on.
void HoldemMainScript::set_FoldToggle(bool on) {
    if (checkFoldToggle_)
        checkFoldToggle_->set_is_on(on);
    if (on && checkCallToggle_)
        checkCallToggle_->set_is_on(false);
}

bool HoldemMainScript::CallToggle() const {
    return checkCallToggle_ && checkCallToggle_->is_on();
}

void HoldemMainScript::set_CallToggle(bool on) {
    if (checkCallToggle_)
        checkCallToggle_->set_is_on(on);
    if (on && checkFoldToggle_)
        checkFoldToggle_->set_is_on(false);
}

void HoldemMainScript::show_pre_action_toggles(bool shown) {
    for (const auto& toggle : {checkFoldToggle_, checkCallToggle_})
        if (toggle)
            toggle->node().set_active(shown);
}

void HoldemMainScript::set_menu_buttons(bool watching_usable, bool sit_out_usable) {
    if (watchingModeButton)
        watchingModeButton->set_interactable(watching_usable);
    if (sitOutButton)
        sitOutButton->set_interactable(sit_out_usable);
}

bool HoldemMainScript::is_watching() const {
    return m_services.data.ParticipationType == core::UserParticipation_Type::Watching;
}

// Maps a seat number to the view that draws it, or logs and returns nullopt. The range check comes
// before Client_Index(), so that is only asked about real seats: with 6 seats, -1 and 6 stop here.
// The what text names the caller's task in the log.
std::optional<int> HoldemMainScript::view_of_seat(int seat, std::string_view what) const {
    const int seats = m_services.data.Room_MaxMember;
    if (seat < 0 || seat >= seats) {
        log_warning("table: " + std::string(what) + ": seat " + std::to_string(seat) + " is not one of the " +
                    std::to_string(seats) + " seats");
        return std::nullopt;
    }
    const int view = m_custom.Client_Index(seat);
    // The local view has no opponent object, so it is accepted on its own. Callers must therefore
    // expect local_view as a result and not assume opponent() will find something for it.
    if (view != local_view && !opponent(view)) {
        log_warning("table: " + std::string(what) + ": the scene has no view " + std::to_string(view));
        return std::nullopt;
    }
    return view;
}

std::optional<int> HoldemMainScript::view_of_seat(const std::string& seat_text, std::string_view what) const {
    int seat = 0;
    const char* end = seat_text.data() + seat_text.size();
    const auto [stop, error] = std::from_chars(seat_text.data(), end, seat);
    // The whole text must be a number: "3" passes, "3a" stops early, and " 3", an empty text or a
    // value too big for int gives an error. "-1" parses and is then turned down by the range check
    // in the other overload.
    if (error != std::errc() || stop != end || seat_text.empty()) {
        log_warning("table: " + std::string(what) + ": \"" + seat_text + "\" is not a seat");
        return std::nullopt;
    }
    return view_of_seat(seat, what);
}

// view_of_seat() treats a null result as a view the scene does not have.
OtherPlayerScript* HoldemMainScript::opponent(int view) const {
    return seats.other(view);
}

// Without a bound sound list the call does nothing, so callers need no check.
void HoldemMainScript::play_main(core::MainPlaying_SFX_List sound) const {
    if (auto* sounds = m_sounds.get())
        sounds->PlayMainSFX(sound);
}

void HoldemMainScript::queue(std::string_view name) {
    m_services.session.SocketEmit(std::string(name));
}

void HoldemMainScript::debug_line(std::string_view line) const {
    m_services.session.debug_line(line);
}

// The services are moved into the new component, which is added to the HoldemMainScript host node;
// the returned reference points to that component.
HoldemMainScript& open_table_screen(core::Scene& scene, TableServices services) {
    return core::screen_host(scene, "HoldemMainScript").add<HoldemMainScript>(std::move(services));
}

} // namespace holdem::table
