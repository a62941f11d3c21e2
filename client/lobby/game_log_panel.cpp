/*
 * Fills the two views of the hand history, the list of hands and the detail of one hand, and
 * switches between them. Bind comes first, since it stores the lobby and the template's nodes that
 * the other methods use. Load then starts a coroutine that fetches the hands and makes one row for
 * each. A click on a row hands its stored hand to ShowDetails, which adds winner markers and text
 * lines to nodes shared by all hands; ShowGameLog takes them away again on the way back.
 * GameLogClose returns to the lobby's main panel and destroys this one.
 */
#include "client/lobby/game_log_panel.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/lobby/hand_log.h"
#include "client/lobby/lobby.h"
#include "client/lobby/lobby_text.h"
#include "client/lobby/stacked_list.h"
#include "client/lobby/web_answer.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/log.h"
#include "common/protocol/endpoints.h"

#include <algorithm>

namespace holdem::lobby {
namespace {

using core::set_shown;
using core::set_text;

constexpr double row_gap = 10;
constexpr double line_gap = 0;
// The line template and the fixed line come first among the detail lines.
constexpr std::size_t fixed_lines = 2;

// A missing node, or a node without an image, gives an empty ref, so callers can store the result
// as it is and test it when they draw.
core::Ref<core::Image> image_of(core::Node* node) {
    auto* image = node ? node->get<core::Image>() : nullptr;
    return image ? core::ref_of(*image) : core::Ref<core::Image>();
}

// The added dot marks the end of the name: "UI/Winer" matches "UI/Winer.png" but not
// "UI/Winer2.png". The name may stand anywhere in the sprite's path.
bool row_has_background(const core::Node& row, std::string_view sprite) {
    const auto* image = row.get<core::Image>();
    return image && image->sprite().find(std::string(sprite) + ".") != std::string::npos;
}

} // namespace

std::vector<std::string> GameLogPanel::Bind(Lobby& lobby) {
    m_lobby = &lobby;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    LogoText = views.get<core::Label>("LogoText");
    GameLogObject = views.node("GameLogObject");
    m_list_scroll = views.get<core::ScrollView>("GameLogObject");
    GameLogContent = views.node("GameLogContent");
    Win = views.node("Win");
    detailPanel = views.node("detailPanel");
    if (core::NodeRef community = views.node("Community"))
        for (core::Node* card : community->children())
            Community.push_back(image_of(card));
    // The player rows, HandCard_0 up to the first number the template lacks.
    for (core::NodeRef row = views.node("HandCard_0"); row;) {
        PlayerRow player{row, {}, {}};
        core::Node* name = row->child(0);
        if (auto* label = name ? name->get<core::Label>() : nullptr)
            player.name = core::ref_of(*label);
        player.cards = {image_of(row->child(1)), image_of(row->child(2))};
        HandCard.push_back(std::move(player));
        // The number of rows stored so far is the number of the next one: after HandCard_0 the
        // size is 1, so HandCard_1 is looked up. A gap in the numbering ends the search, and rows
        // behind the gap stay unbound.
        core::Node* next = node().find_by_name("HandCard_" + std::to_string(HandCard.size()));
        row = next ? next->ref() : core::NodeRef();
    }
    m_detail_scroll = views.get<core::ScrollView>("DetailScroll");
    DetailsContent = views.node("DetailsContent");
    CloseButton = {views.get<core::Button>("CloseButton_0"), views.get<core::Button>("CloseButton_1")};
    m_hooks.clear();
    if (CloseButton[0])
        m_hooks.push_back(CloseButton[0]->on_click().subscribe([this] { GameLogClose(); }));
    if (CloseButton[1])
        m_hooks.push_back(CloseButton[1]->on_click().subscribe([this] { ShowGameLog(); }));
    // Win serves as a template for copies, so it stays hidden itself; the detail waits for a click
    // on a row.
    set_shown(Win, false);
    set_shown(detailPanel, false);
    return views.missing();
}

void GameLogPanel::Load() {
    sequences().start(load());
}

core::Sequence GameLogPanel::load() {
    const auto& services = m_lobby->services();
    auto& data = services.data;
    core::HttpForm form;
    form.push_back({"email", data.User_WebID.value_or("")});
    // Lives in the coroutine's frame across the wait. It is still empty afterwards when no answer
    // came, which the log message below tells apart from a refusal.
    std::optional<Json> answer;
    co_await answer_within(services.screen.loop, services.web,
                           data.Sever.value_or("") + protocol::path::LoadHoldemLog, std::move(form),
                           web_answer_wait_seconds, answer);
    // Shown also when refused or unanswered, empty then, so that its close leads back.
    node().set_active(true);
    // The strings are prepared before the operation is taken out, so each hand below already has
    // "^" in place of spaces. With no answer, an empty Json goes through the same retCode test.
    const Json log =
        answer ? operation_of(prepare_hand_log_answer(*answer), protocol::path::LoadHoldemLog) : Json();
    if (json_int(log, "retCode") == 1) {
        const Json& hands = json_member(log, "GameData");
        // The first hand is read below, so an empty list must not get past this test; the lobby's
        // two Prev members then keep their values.
        if (hands.is_array() && !hands.empty()) {
            list_hands(hands);
            // Records the card setting and the first hand's key that belong to the list just
            // built. Without save data the setting counts as 0.
            m_lobby->PrevCard_Option = data.clientSaveData ? data.clientSaveData->Card_UI_Type : 0;
            m_lobby->PrevPrimary_key = json_int(hands[0], "Primary_key");
        }
    } else {
        log_info(answer ? "hand history refused: " + json_text(log, "retCode")
                        : std::string("hand history: no answer"));
    }
    // Success, refusal and a missing answer all reach this line, so the lobby does not stay busy
    // after a failed request.
    m_lobby->set_busy(false);
}

void GameLogPanel::list_hands(const Json& hands) {
    auto& services = m_lobby->services();
    core::Node* content = GameLogContent.get();
    if (!content)
        return;
    // Without save data the vertical template is used.
    const bool horizontal = services.data.clientSaveData && services.data.clientSaveData->isHorizontalMode;
    const auto row_template =
        services.assets.GetAssetBundleTemplate(horizontal ? "LogList_Horizontal" : "LogList_Vertical");
    if (!row_template) {
        log_warning("hand history: no row template");
        return;
    }
    const int count = static_cast<int>(hands.size());
    for (int i = 0; i < count; ++i) {
        core::Node& row = row_template->instantiate_into(*content);
        row.set_name("LogList_" + std::to_string(i));
        row.set_scale({1, 1, 1});
        row.set_active(true);
        // The shown numbers run downwards while the node names run upwards: of three hands,
        // LogList_0 shows 3 and LogList_2 shows 1. The row gets its own hand, not the whole
        // answer.
        row.add<LogList>().Setting(*this, count - i,
                                   json_member(hands[static_cast<std::size_t>(i)], "GameLog"));
    }
    if (m_list_scroll) {
        // Stacking waits until all rows are in the content, so that one pass places them all.
        stack_from_top(*content, m_list_scroll->node().size().y, row_gap);
        m_list_scroll->set_normalized_position({0, 1});
    }
}

// A sprite that the bundle lacks leaves the row's present background in place.
void GameLogPanel::set_row_background(core::Node& row, std::string_view sprite) const {
    if (auto* image = row.get<core::Image>())
        if (auto found = m_lobby->services().assets.GetAssetBundleSprite(sprite, false))
            image->set_sprite(*found);
}

std::string GameLogPanel::card_sprite(const Json& card) const {
    return m_lobby->services().assets.GetAssetBundleSprite(json_text(card), true).value_or("");
}

void GameLogPanel::show_cards(PlayerRow& row, const Json& cards) {
    for (std::size_t c = 0; c < row.cards.size(); ++c) {
        core::Image* image = row.cards[c].get();
        if (!image)
            continue;
        // Slots without a card are hidden: one card shows slot 0 and hides slot 1, and a value
        // that is not an array hides both. This also clears cards left from an earlier hand.
        const bool held = cards.is_array() && c < cards.size();
        image->node().set_active(held);
        if (held)
            image->set_sprite(card_sprite(cards[c]));
    }
}

void GameLogPanel::mark_winner(PlayerRow& row) {
    if (!Win || !row.row)
        return;
    // Each winning row gets its own copy of Win. The copy must be switched on because Bind hid the
    // original, and its ref goes into CloneList so that ShowGameLog can destroy it.
    core::Node& marker = Win->instantiate_into(*row.row);
    marker.set_active(true);
    marker.set_position(winner_mark);
    marker.set_scale({1, 1, 1});
    CloneList.push_back(marker.ref());
    set_row_background(*row.row, winner_background);
}

// Markers and text lines are only added here, not cleared. ShowGameLog has to run between two
// hands, or the second would appear together with the first one's lines.
void GameLogPanel::ShowDetails(const std::string& number, const Json& hand) {
    set_shown(GameLogObject, false);
    set_shown(detailPanel, true);
    if (m_detail_scroll)
        m_detail_scroll->set_normalized_position({0, 1});
    // A button that the template lacks becomes an empty node ref here instead of being
    // dereferenced.
    set_shown(CloseButton[0] ? CloseButton[0]->node().ref() : core::NodeRef(), false);
    set_shown(CloseButton[1] ? CloseButton[1]->node().ref() : core::NodeRef(), true);
    const auto winners = winners_of(hand);
    WinnerIndex.assign(winners.begin(), winners.end());
    auto is_winner = [&winners](std::int64_t user) {
        return std::find(winners.begin(), winners.end(), user) != winners.end();
    };
    set_text(LogoText, "Date_ " + number + " " + core::escape_rich_text(json_text(hand, "Time")));

    // A board dealt only in part shows no card of an earlier hand.
    const Json& board = json_member(hand, "CommunityCard");
    for (std::size_t k = 0; k < Community.size(); ++k) {
        core::Image* image = Community[k].get();
        if (!image)
            continue;
        const bool dealt = board.is_array() && k < board.size();
        image->node().set_active(dealt);
        if (dealt)
            image->set_sprite(card_sprite(board[k]));
    }

    const Json& cards = json_member(hand, "UserHandCard");
    const Json& names = json_member(hand, "UserName");
    const std::int64_t own = json_long(hand, "Index");
    if (!HandCard.empty()) {
        PlayerRow& mine = HandCard[0];
        // Hands are stored under user numbers written as text, so an Index of 7 reads member "7".
        // The player's own cards go into row 0.
        show_cards(mine, json_member(cards, std::to_string(own)));
        if (is_winner(own))
            mark_winner(mine);
    }
    const auto others = shown_opponents(hand);
    for (std::size_t r = 1; r < HandCard.size(); ++r) {
        PlayerRow& row = HandCard[r];
        // Row 0 is taken by the player, so row r shows opponent r - 1. With two opponents, rows 1
        // and 2 are filled and later rows hidden; opponents beyond the last row are left out.
        const bool used = r - 1 < others.size();
        set_shown(row.row, used);
        if (!used)
            continue;
        const std::string& player = others[r - 1];
        set_text(row.name, core::escape_rich_text(json_text(names, player)));
        show_cards(row, json_member(cards, player));
        // The opponent's name here is the user number as text; json_long turns it into a number
        // that can be compared with the winners.
        if (is_winner(json_long(Json(player))))
            mark_winner(row);
    }

    for (const std::string& line : detail_lines(hand))
        add_line(line);
    if (DetailsContent && m_detail_scroll)
        stack_from_top(*DetailsContent, m_detail_scroll->node().size().y, line_gap);
}

// Copies the content's first child for each line, so the order of calls is the order on screen.
// Without content or template nothing is added.
void GameLogPanel::add_line(const std::string& text) {
    core::Node* content = DetailsContent.get();
    core::Node* line_template = content ? content->child(0) : nullptr;
    if (!line_template)
        return;
    core::Node& line = line_template->instantiate_into(*content);
    line.set_active(true);
    // Escaping is left to this point because detail_lines returns raw text; a nickname that holds
    // markup then shows as typed.
    if (auto* label = line.get<core::Label>())
        label->set_text(core::escape_rich_text(text));
}

// Undoes what ShowDetails drew, then leaves the list ready for the next click. The list rows
// themselves are kept, so nothing is fetched again.
void GameLogPanel::ShowGameLog() {
    set_shown(GameLogObject, true);
    set_shown(detailPanel, false);
    set_shown(CloseButton[0] ? CloseButton[0]->node().ref() : core::NodeRef(), true);
    set_shown(CloseButton[1] ? CloseButton[1]->node().ref() : core::NodeRef(), false);
    set_text(LogoText, m_lobby->services().translate(lobby_text::game_log));
    for (std::size_t r = 0; r < HandCard.size(); ++r) {
        // Names are blanked from row 1 on, the same rows that ShowDetails names. Row 0 keeps its
        // text, since nothing would write it back.
        PlayerRow& row = HandCard[r];
        if (r > 0)
            set_text(row.name, "");
        for (auto& card : row.cards)
            if (card)
                card->node().set_active(false);
        // The sprite's name tells which rows mark_winner changed, so only those get the normal
        // background back.
        if (row.row && row_has_background(*row.row, winner_background))
            set_row_background(*row.row, normal_background);
    }
    for (core::NodeRef& marker : CloneList)
        if (marker)
            marker->destroy();
    if (core::Node* content = DetailsContent.get()) {
        const auto lines = content->children();
        // Starts behind the line template and the fixed line, which the next hand needs. Of six
        // children, the four from index 2 on are destroyed.
        for (std::size_t i = fixed_lines; i < lines.size(); ++i)
            lines[i]->destroy();
    }
    WinnerIndex.clear();
    CloneList.clear();
}

// destroy comes last because this component sits on the node being destroyed.
void GameLogPanel::GameLogClose() {
    m_lobby->show_main_panel();
    node().destroy();
}

void LogList::Setting(GameLogPanel& panel, int number, Json hand) {
    m_panel = core::ref_of(panel);
    // The row keeps the hand itself, since the answer it came from ends with load(). It is stored
    // before the reads below, which all go to m_hand.
    m_hand = std::move(hand);
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    Number = views.get<core::Label>("Number");
    set_text(Number, std::to_string(number));
    set_text(views.get<core::Label>("Date"), core::escape_rich_text(json_text(m_hand, "Time")));
    const Json& own_cards =
        json_member(json_member(m_hand, "UserHandCard"), std::to_string(json_long(m_hand, "Index")));
    for (std::size_t c = 0; c < 2; ++c) {
        auto card = views.get<core::Image>("Card_" + std::to_string(c));
        if (!card)
            continue;
        const bool held = own_cards.is_array() && c < own_cards.size();
        card->node().set_active(held);
        if (held)
            card->set_sprite(panel.card_sprite(own_cards[c]));
    }
    set_text(views.get<core::Label>("Winner"), core::escape_rich_text(winners_text(m_hand)));
    set_text(views.get<core::Label>("Pot"), core::escape_rich_text(json_text(m_hand, "EndMoney")));
    // Result holds an amount for each user number; the row shows the one under the player's own
    // Index.
    const std::int64_t result =
        json_long(json_member(m_hand, "Result"), std::to_string(json_long(m_hand, "Index")));
    if (auto label = views.get<core::Label>("Result")) {
        // Text and colour follow the same sign: 500 shows as "+500" in the won colour, -500 as
        // "-500" in the lost colour and 0 as "0" in the even colour.
        label->set_text(signed_result(result));
        const ResultLook look = look_of(result);
        label->set_color(look == ResultLook::Won ? won : look == ResultLook::Lost ? lost : even);
    }
    if (auto* button = node().get<core::Button>())
        m_click = button->on_click().subscribe([this] { GO(); });
}

// The panel is held by ref, so a click after it has gone does nothing. The number is read back
// from the label, and is empty if the template has none.
void LogList::GO() {
    if (GameLogPanel* panel = m_panel.get())
        panel->ShowDetails(Number ? Number->text() : std::string(), m_hand);
}

} // namespace holdem::lobby
