#include "client/table/betting/turn_keys.h"

#include "client/core/device.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/table/betting/action_panel.h"
#include "client/table/betting/betting_panel.h"

#include <cmath>
#include <string>

namespace holdem::table {
namespace {

constexpr std::array<const char*, 3> key_names{"F", "C", "R"};
constexpr int hint_font_size = 22;
constexpr core::Vec2 hint_size{26, 26};
// From the button's lower right corner to the hint's centre: clear of the word, the amount to call
// and the button's shine.
constexpr core::Vec2 hint_inset{20, 18};
constexpr core::Color hint_colour{1, 1, 1, 0.85};

// The button's hint label: the scene's own, or a new one in its lower right corner.
core::Ref<core::Label> hint_label(core::Node& button, int k) {
    const std::string name = "keyHint_" + std::to_string(k);
    core::Node* node = button.find_by_name(name);
    if (!node) {
        node = &button.add_child(name);
        node->set_size(hint_size);
        node->set_position({button.size().x / 2 - hint_inset.x, -button.size().y / 2 + hint_inset.y, 0});
        auto& label = node->add<core::Label>();
        label.set_text(key_names[static_cast<std::size_t>(k)]);
        label.set_font_size(hint_font_size);
        label.set_color(hint_colour);
    }
    auto* label = node->get<core::Label>();
    return label ? core::ref_of(*label) : core::Ref<core::Label>();
}

} // namespace

TurnKeys::TurnKeys(core::FrameLoop& loop, const core::Device& device, const core::GameData& data,
                   core::Ref<ActionPanel> actions, CurrentBetPanel bet_panel)
    : m_loop(loop), m_device(device), m_data(data), m_actions(std::move(actions)),
      m_bet_panel(std::move(bet_panel)) {
    if (m_actions)
        for (int k = 0; k < 3; ++k)
            if (const auto& button = m_actions->actionButton[static_cast<std::size_t>(k)])
                m_hints[static_cast<std::size_t>(k)] = hint_label(button->node(), k);
    show_hints();
    m_update = m_loop.add_update([this] { update(); });
}

void TurnKeys::update() {
    show_hints();
    if (!m_actions)
        return;
    if (m_device.key_pressed(core::Key::F))
        press(0);
    if (m_device.key_pressed(core::Key::C))
        press(1);
    if (m_device.key_pressed(core::Key::R))
        confirm_or_open_bet();

    int steps = 0;
    if (m_device.key_pressed(core::Key::UpArrow))
        ++steps;
    if (m_device.key_pressed(core::Key::DownArrow))
        --steps;
    BettingPanel* panel = m_bet_panel ? m_bet_panel() : nullptr;
    if (!panel || !panel->IsOpen()) {
        m_wheel = 0;
        return;
    }
    m_wheel += m_loop.input().pointer().wheel;
    const double whole = std::trunc(m_wheel);
    m_wheel -= whole;
    panel->StepSlider(steps + static_cast<int>(whole));
}

void TurnKeys::press(int button) {
    // The button's own click: nothing while it is unusable, the guard while it just changed.
    if (const auto& control = m_actions->actionButton[static_cast<std::size_t>(button)])
        control->click();
}

void TurnKeys::confirm_or_open_bet() {
    // With the panel open R is its OK, so a keypad entry below the minimum sends nothing.
    BettingPanel* panel = m_bet_panel ? m_bet_panel() : nullptr;
    if (panel && panel->IsOpen() && panel->betOrRaiseButton && !panel->betOrRaiseButton->interactable())
        return;
    press(2);
}

void TurnKeys::show_hints() {
    const bool shown = !m_data.clientSaveData || m_data.clientSaveData->showKeyHints;
    for (const auto& hint : m_hints)
        if (hint)
            hint->node().set_active(shown);
}

} // namespace holdem::table
