#pragma once

// The character panel in choice mode: the owned characters' slots, one highlighted, chosen by the
// select button or a second click in a row, and sent to the server before it is taken. A new
// player's sign-in hosts it, and so can the lobby; the host decides what closing leads to.

#include "client/core/frame/sequence.h"
#include "client/core/scene/ref.h"
#include "common/json_text.h"
#include "common/possession.h"

#include <array>

namespace holdem::core {
class Button;
class Node;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class WebApiClient;
} // namespace holdem::net

namespace holdem::account {

class CharacterHost {
public:
    virtual void character_panel_closed() = 0;

protected:
    ~CharacterHost() = default;
};

struct CharacterSlotViews {
    core::NodeRef slot;
    core::NodeRef dimImage;
    core::Ref<core::Button> button;
};

struct CharacterSelectViews {
    core::NodeRef panel;
    std::array<CharacterSlotViews, character_count> characterSlots;
    core::Ref<core::Button> selectButton;
    core::Ref<core::Button> backButton;
};

class CharacterSelect {
public:
    CharacterSelect(core::GameData& data, net::WebApiClient& web, CharacterHost& host);

    void bind(CharacterSelectViews views);
    const CharacterSelectViews& views() const { return m_views; }

    // Opens the panel over the owned characters, the player's own highlighted.
    void InitSetting();
    bool is_open() const;

    // A slot's click; the second click in a row on one slot applies it at once, as the select
    // button does. Either returns the sequence of the call to send, or nothing to send.
    core::Sequence SelectSlot(int character);
    core::Sequence SelectClick();
    void BackScreen();
    void handle_answer(const Json& answer);

    int Prevint = -1;
    int cTemp = -1;
    int cCount = 0;

private:
    void highlight(int character);
    core::Sequence apply();
    void close();

    core::GameData& m_data;
    net::WebApiClient& m_web;
    CharacterHost& m_host;
    CharacterSelectViews m_views;
    int m_highlighted = -1;
};

} // namespace holdem::account
