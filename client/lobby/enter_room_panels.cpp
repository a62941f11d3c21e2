/*
 * Shows a room's details and lets the player pick a buy-in before joining. show() resets the money
 * texts and slider from the session, then pops up one of two sub-panels inside m_panel: room
 * information or buy-in. Slider moves go through SliderChange(), which stores the amount in the
 * session and blocks confirm when the player can't afford it. m_animation holds the one running
 * pop or shrink, and it is stopped before another starts. bind() must come first.
 */
#include "client/lobby/enter_room_panels.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/core/util/money_text.h"
#include "client/lobby/character_picture.h"
#include "client/lobby/lobby.h"

#include <algorithm>
#include <cmath>

namespace holdem::lobby {
namespace {

using core::set_text;

// Keeps only what belongs in a room number: "room-12.3a" becomes "12.3", and an empty ID stays
// empty.
std::string digits_and_dots(const std::string& text) {
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.')
            kept += c;
    return kept;
}

void set_scale(const core::NodeRef& node, double scale) {
    if (node)
        node->set_scale({scale, scale, scale});
}

} // namespace

void EnterRoomPanels::bind(core::ViewBinder& views) {
    m_panel = views.node("enterPanel");
    roomInfoPanel = views.node("RoomInfoPanel");
    roomNumber = views.get<core::Label>("RoomNumber");
    buyInPanel = views.node("BuyInPanel");
    avilableMoney = views.get<core::Label>("AvailableMoney");
    MinValue = views.get<core::Label>("MinValue");
    MaxValue = views.get<core::Label>("MaxValue");
    BuyInValue = views.get<core::Label>("BuyInValue");
    buyInSlider = views.get<core::Slider>("BuyInSlider");
    confirmBuyIn = views.get<core::Button>("ConfirmBuyIn");
    m_min = views.get<core::Button>("BuyInMin");
    m_max = views.get<core::Button>("BuyInMax");
    m_close = views.get<core::Button>("EnterClose");
    m_to_buy_in = views.get<core::Button>("RoomInfoBuyIn");
    if (core::NodeRef list = views.node("UserList")) {
        for (core::Node* slot : list->children()) {
            // A slot is added even if its picture or labels are missing, so that position i in
            // userList stays the i-th child of the list.
            UserSlot user;
            user.node = slot->ref();
            if (core::Node* picture = slot->find_by_name("Character"); picture && picture->get<core::Image>())
                user.userCharacter = core::ref_of(*picture->get<core::Image>());
            if (core::Node* name = slot->find_by_name("Name"); name && name->get<core::Label>())
                user.userName = core::ref_of(*name->get<core::Label>());
            if (core::Node* money = slot->find_by_name("Money"); money && money->get<core::Label>())
                user.userMoney = core::ref_of(*money->get<core::Label>());
            userList.push_back(std::move(user));
        }
    }
    if (m_panel)
        m_panel->set_active(false);
}

bool EnterRoomPanels::shown() const {
    return m_panel && m_panel->active_self();
}

void EnterRoomPanels::hide() {
    // Stops a running pop or shrink from going on to change the panels after they are hidden.
    m_animation.stop();
    if (m_panel)
        m_panel->set_active(false);
}

// Opens straight on the buy-in sub-panel whatever the list mode. An open panel is left alone, so
// an amount already picked is not reset.
void EnterRoomPanels::ForcedOpenPanel() {
    if (shown())
        return;
    isForcedOpen = true;
    show();
}

void EnterRoomPanels::show() {
    auto& data = m_lobby.services().data;
    if (m_panel)
        m_panel->set_active(true);
    EnoughMoney = false;
    const double money = static_cast<double>(data.User_Total_Money);
    const double buy_in = static_cast<double>(data.Room_BuyIn);
    set_text(avilableMoney, core::N0(data.User_Total_Money));
    if (confirmBuyIn)
        confirmBuyIn->set_interactable(true);
    set_value_colour(gold);

    // At most four buy-ins or all the player's money, but never below one buy-in, which keeps the
    // range from inverting. With a buy-in of 1,000, money of 10,000 gives 4,000, 2,500 gives
    // 2,500, and 600 gives 1,000.
    const double upper = std::max(std::min(4 * buy_in, money), buy_in);
    set_text(MinValue, core::N0(buy_in));
    set_text(MaxValue, core::N0(upper));
    set_text(BuyInValue, core::N0(buy_in));
    if (buyInSlider) {
        // Set without notifying, so the amount text above and User_BuyInValue below are written by
        // hand rather than through SliderChange().
        buyInSlider->set_range(buy_in, upper, core::Notify::No);
        buyInSlider->set_value(buy_in, core::Notify::No);
    }
    // Even the minimum is too much: the panel still opens, but with confirm disabled and the
    // amount in red.
    if (money < buy_in) {
        if (confirmBuyIn)
            confirmBuyIn->set_interactable(false);
        set_value_colour(red);
    }
    data.User_BuyInValue = data.Room_BuyIn;

    bool buy_in_sub_panel = data.IsBuyInListMode;
    // The forced request counts for one opening only, so the flag is used up here. Room details
    // are filled in only when their sub-panel is the one to be shown.
    if (isForcedOpen) {
        isForcedOpen = false;
        buy_in_sub_panel = true;
    } else if (!data.IsBuyInListMode) {
        fill_room_info();
    }
    core::NodeRef chosen = buy_in_sub_panel ? buyInPanel : roomInfoPanel;
    core::NodeRef other = buy_in_sub_panel ? roomInfoPanel : buyInPanel;
    if (other)
        other->set_active(false);
    m_animation.stop();
    m_animation = m_lobby.sequences().start(grow(chosen));
}

void EnterRoomPanels::fill_room_info() {
    const auto& data = m_lobby.services().data;
    set_text(roomNumber, "No." + digits_and_dots(data.Room_ID.value_or("")));
    const std::size_t players = UserInformation.is_array() ? UserInformation.size() : 0;
    // Goes through the slots, not the players: spare slots are hidden, and players beyond the last
    // slot are not shown. Three players in six slots leave the last three hidden.
    for (std::size_t i = 0; i < userList.size(); ++i) {
        UserSlot& slot = userList[i];
        if (!slot.node)
            continue;
        slot.node->set_active(i < players);
        if (i >= players)
            continue;
        const Json& user = UserInformation[i];
        if (slot.userCharacter) {
            const auto picture =
                character_picture(m_lobby.services().assets, json_int(user, "userCharacter"));
            // Set even when no picture was found, so a reused slot does not keep the previous
            // player's.
            slot.userCharacter->set_sprite(picture.value_or(""));
        }
        // Nicknames are player-written: plain text, never markup.
        set_text(slot.userName, core::escape_rich_text(json_text(user, "userName")));
        set_text(slot.userMoney, json_text(user, "userMoney"));
    }
}

// Pops a sub-panel up from nothing to full size over several frames, at a speed that follows
// elapsed time rather than frame count.
core::Sequence EnterRoomPanels::grow(core::NodeRef panel) {
    if (!panel)
        co_return;
    panel->set_active(true);
    set_scale(panel, 0);
    auto& time = m_lobby.services().screen.loop.time();
    double scale = 0;
    while (scale < 1) {
        co_await core::next_frame();
        // The node may have gone while the sequence was waiting, so the reference is tested again
        // after each resume.
        if (!panel)
            co_return;
        // Clamped so the last step lands exactly on full size: steps of 0.3 give 0.3, 0.6, 0.9 and
        // then 1.
        scale = std::min(1.0, scale + Lobby::pop_speed * time.delta_time());
        set_scale(panel, scale);
    }
}

void EnterRoomPanels::OpenBuyInPanel() {
    if (roomInfoPanel)
        roomInfoPanel->set_active(false);
    if (buyInPanel) {
        buyInPanel->set_active(true);
        // An earlier shrink_and_close() may have left this panel at scale 0, where it would be
        // active but invisible.
        set_scale(buyInPanel, 1);
    }
}

void EnterRoomPanels::set_value_colour(core::Color colour) {
    if (BuyInValue)
        BuyInValue->node().set_color(colour);
}

void EnterRoomPanels::SliderChange(double value) {
    auto& data = m_lobby.services().data;
    set_text(BuyInValue, core::N0(value));
    data.User_BuyInValue = static_cast<std::int64_t>(std::nearbyint(value));
    const bool over = value > static_cast<double>(data.User_Total_Money);
    // EnoughMoney holds the last result of this test, true while the amount exceeds the player's
    // money. The button and colour therefore change only when the slider crosses that limit, not
    // on every move.
    if (over == EnoughMoney)
        return;
    EnoughMoney = over;
    if (confirmBuyIn)
        confirmBuyIn->set_interactable(!over);
    set_value_colour(over ? red : gold);
}

void EnterRoomPanels::MinButtonClick() {
    if (buyInSlider)
        buyInSlider->set_value(static_cast<double>(m_lobby.services().data.Room_BuyIn));
}

void EnterRoomPanels::MaxButtonClick() {
    const auto& data = m_lobby.services().data;
    // With no more money than one buy-in the slider's range is a single value, so there is nothing
    // to move to.
    if (data.Room_BuyIn >= data.User_Total_Money || !buyInSlider)
        return;
    buyInSlider->set_value(static_cast<double>(std::min(data.User_Total_Money, 4 * data.Room_BuyIn)));
}

void EnterRoomPanels::HoldemStart() {
    // Set before the call so that the flag is already in place while the lobby joins or creates
    // the room.
    m_lobby.IsHoldemStart = true;
    m_lobby.Join_OR_CreateRoom();
}

// Gives up on the room: the password and accepted PIN are dropped at once, before the animation,
// so they cannot carry over to the next room even if the shrink is cut short.
void EnterRoomPanels::CloseAllPanel() {
    m_lobby.services().data.Room_Password = "";
    m_lobby.forget_accepted_pin();
    const core::NodeRef shown_panel =
        roomInfoPanel && roomInfoPanel->active_self() ? roomInfoPanel : buyInPanel;
    m_animation.stop();
    m_animation = m_lobby.sequences().start(shrink_and_close(shown_panel));
}

core::Sequence EnterRoomPanels::shrink_and_close(core::NodeRef panel) {
    auto& time = m_lobby.services().screen.loop.time();
    double scale = 1;
    // With no sub-panel the loop is skipped and the outer panel closes without an animation.
    while (panel && scale > 0) {
        co_await core::next_frame();
        scale = std::max(0.0, scale - Lobby::pop_speed * time.delta_time());
        set_scale(panel, scale);
    }
    if (panel)
        panel->set_active(false);
    // The outer panel goes last, so shown() stays true during the shrink and ForcedOpenPanel()
    // does nothing until it ends.
    if (m_panel)
        m_panel->set_active(false);
}

} // namespace holdem::lobby
