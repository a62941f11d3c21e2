#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"
#include "common/json_text.h"

#include <vector>

namespace holdem::core {
class Button;
class Image;
class Label;
class Slider;
class ViewBinder;
} // namespace holdem::core

namespace holdem::lobby {

class Lobby;

// The room-entry panel: who sits in the chosen room, then how much money to bring. Buy-ins are
// doubles end to end, as the slider holds them, so large amounts stay exact.
class EnterRoomPanels {
public:
    static constexpr core::Color gold{235 / 255.0, 190 / 255.0, 40 / 255.0, 1};
    static constexpr core::Color red{235 / 255.0, 40 / 255.0, 40 / 255.0, 1};

    explicit EnterRoomPanels(Lobby& lobby) : m_lobby(lobby) {}

    void bind(core::ViewBinder& views);
    // Wires the panel's own controls; called once by the lobby as it opens.
    template <class OnClick, class OnSlider>
    void connect(OnClick&& on_click, OnSlider&& on_slider);

    void show();
    void ForcedOpenPanel();
    void OpenBuyInPanel();
    void SliderChange(double value);
    void MinButtonClick();
    void MaxButtonClick();
    void HoldemStart();
    void CloseAllPanel();

    bool shown() const;
    // Hides it at once (the hold'em button leaving the panel).
    void hide();

    Json UserInformation = Json::array();
    bool EnoughMoney = false;
    bool isForcedOpen = false;

    const core::Ref<core::Slider>& slider() const { return buyInSlider; }
    const core::Ref<core::Button>& confirm_button() const { return confirmBuyIn; }
    core::NodeRef room_info_panel() const { return roomInfoPanel; }
    core::NodeRef buy_in_panel() const { return buyInPanel; }

private:
    friend class Lobby;
    struct UserSlot {
        core::NodeRef node;
        core::Ref<core::Image> userCharacter;
        core::Ref<core::Label> userName;
        core::Ref<core::Label> userMoney;
    };

    void fill_room_info();
    void set_value_colour(core::Color colour);
    core::Sequence grow(core::NodeRef panel);
    core::Sequence shrink_and_close(core::NodeRef panel);

    Lobby& m_lobby;
    core::NodeRef m_panel;
    core::NodeRef roomInfoPanel;
    core::Ref<core::Label> roomNumber;
    std::vector<UserSlot> userList;
    core::NodeRef buyInPanel;
    core::Ref<core::Label> avilableMoney;
    core::Ref<core::Label> MinValue;
    core::Ref<core::Label> MaxValue;
    core::Ref<core::Label> BuyInValue;
    core::Ref<core::Slider> buyInSlider;
    core::Ref<core::Button> confirmBuyIn;
    core::Ref<core::Button> m_min;
    core::Ref<core::Button> m_max;
    core::Ref<core::Button> m_close;
    core::Ref<core::Button> m_to_buy_in;
    core::SequenceHandle m_animation;
};

template <class OnClick, class OnSlider>
void EnterRoomPanels::connect(OnClick&& on_click, OnSlider&& on_slider) {
    on_click(m_min, [this] { MinButtonClick(); });
    on_click(m_max, [this] { MaxButtonClick(); });
    on_click(confirmBuyIn, [this] { HoldemStart(); });
    on_click(m_close, [this] { CloseAllPanel(); });
    on_click(m_to_buy_in, [this] { OpenBuyInPanel(); });
    on_slider(buyInSlider, [this](double value) { SliderChange(value); });
}

} // namespace holdem::lobby
