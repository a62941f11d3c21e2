#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"
#include "common/json_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace holdem::core {
class Button;
class Image;
class Label;
class ScrollView;
} // namespace holdem::core

namespace holdem::lobby {

class Lobby;

// `GameLogPanel`: the hand history, made from its template each time the lobby opens it and gone
// with its close: the player's recent hands, one `LogList` row each, and any hand in detail.
//
// Nodes below the panel: LogoText, GameLogObject (the list's scroll view) with its content
// GameLogContent, Win (the winner marker copied onto rows), detailPanel with Community (the five
// board images), HandCard_0 .. (player rows: 0 the player's own; children 0 name, 1 and 2 cards),
// DetailScroll whose content DetailsContent starts with the line template and one fixed line,
// CloseButton_0 (the list's close) and CloseButton_1 (the detail's back).
class GameLogPanel : public core::Component {
public:
    static constexpr std::string_view normal_background = "UI/Nomal";
    static constexpr std::string_view winner_background = "UI/Winer";
    // Where the winner marker sits on a player row of these templates.
    static constexpr core::Vec3 winner_mark{-121, 0, 0};

    std::vector<std::string> Bind(Lobby& lobby);

    // Asks for the hands and lists them; the panel shows once the answer (or no answer) is in.
    void Load();
    void ShowDetails(const std::string& number, const Json& hand);
    void ShowGameLog();
    void GameLogClose();

    core::Node* list_content() const { return GameLogContent.get(); }
    // The card picture of a card name, in the design in force.
    std::string card_sprite(const Json& card) const;
    std::vector<int> WinnerIndex;
    std::vector<core::NodeRef> CloneList;

private:
    struct PlayerRow {
        core::NodeRef row;
        core::Ref<core::Label> name;
        std::array<core::Ref<core::Image>, 2> cards;
    };

    core::Sequence load();
    void list_hands(const Json& hands);
    void show_cards(PlayerRow& row, const Json& cards);
    void mark_winner(PlayerRow& row);
    void add_line(const std::string& text);
    void set_row_background(core::Node& row, std::string_view sprite) const;

    Lobby* m_lobby = nullptr;
    core::Ref<core::Label> LogoText;
    core::NodeRef GameLogObject;
    core::Ref<core::ScrollView> m_list_scroll;
    core::NodeRef GameLogContent;
    core::NodeRef Win;
    core::NodeRef detailPanel;
    std::vector<core::Ref<core::Image>> Community;
    std::vector<PlayerRow> HandCard;
    core::Ref<core::ScrollView> m_detail_scroll;
    core::NodeRef DetailsContent;
    std::array<core::Ref<core::Button>, 2> CloseButton;
    std::vector<core::Subscription> m_hooks;
};

// `LogList`: one hand of the list: number, date, the player's cards, winners, pot and result; a click
// opens the hand in detail.
//
// Nodes below the row: Number, Date, Card_0, Card_1, Winner, Pot, Result; the row is a button.
class LogList : public core::Component {
public:
    static constexpr core::Color even{1, 1, 1, 1};
    static constexpr core::Color lost{1, 0.3, 0.3, 1};
    static constexpr core::Color won{0.3, 1, 0.4, 1};

    void Setting(GameLogPanel& panel, int number, Json hand);
    void GO();

    const Json& GameLog() const { return m_hand; }

private:
    core::Ref<GameLogPanel> m_panel;
    core::Ref<core::Label> Number;
    Json m_hand;
    core::Subscription m_click;
};

} // namespace holdem::lobby
