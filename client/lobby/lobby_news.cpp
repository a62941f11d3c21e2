/*
 * Runs the news panel: it fetches the notices, turns each into a title row and a body row, and
 * switches between the notice page and the mail page. Bind must come first, since it resolves the
 * views and stores the lobby that the fetch and the tab switch use. Show starts load_notices,
 * which passes a good answer to build; build clones the two template rows and wires each title to
 * NoticeAt_Clieck. Row positions count live children only, because destroyed rows can still be
 * listed among the container's children. Closing the panel also tells the mail box, which shares
 * the panel.
 */
#include "client/lobby/lobby_news.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"
#include "client/core/screen/view_edits.h"
#include "client/core/session/game_data.h"
#include "client/lobby/lobby.h"
#include "client/lobby/messages_manager.h"
#include "client/lobby/notice_text.h"
#include "client/lobby/stacked_list.h"
#include "client/lobby/web_answer.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "common/protocol/endpoints.h"

#include <algorithm>

namespace holdem::lobby {
namespace {

constexpr std::string_view news_tab = "News_2D";
constexpr std::string_view mail_tab = "Messages_2D";
// The row templates come first in the notice list.
constexpr int template_rows = 2;
constexpr core::Color active_caption{1, 1, 1, 1};
constexpr core::Color other_caption{1, 1, 1, 200 / 255.0};

// Both the page name and the button's name count. PrevItem starts as "News" while the button
// passes "News_2D", so the first click on that tab still runs the whole switch.
bool names_news(std::string_view item) {
    return item == "News" || item == news_tab;
}
bool names_mail(std::string_view item) {
    return item == "Messages" || item == mail_tab;
}

void set_label(core::Node& row, std::string_view child, std::string text) {
    core::Node* found = row.find_by_name(child);
    if (auto* label = found ? found->get<core::Label>() : nullptr)
        label->set_text(std::move(text));
}

} // namespace

std::vector<std::string> Lobby_News::Bind(Lobby& lobby, Messages_Manager* messages) {
    m_lobby = &lobby;
    m_messages = messages;
    core::ViewBinder views(node(), node().name(), core::ViewScope::BelowHost);
    Table = views.get<core::Image>("Table");
    News = views.node("News");
    Messages = views.node("Messages");
    NewsText = views.get<core::Label>("NewsText");
    MessagesText = views.get<core::Label>("MessagesText");
    NoticeAt = views.node("NoticeAt");
    NoticeContents = views.node("NoticeContents");
    NoticeScroll = views.get<core::ScrollView>("NoticeScroll");
    m_hooks.clear();
    // The handler copies tab, a view of a constant with static storage, so it stays valid after
    // the loop.
    for (std::string_view tab : {news_tab, mail_tab})
        if (auto button = views.get<core::Button>(tab))
            m_hooks.push_back(button->on_click().subscribe([this, tab] { OnMenuClick(std::string(tab)); }));
    if (auto close = views.get<core::Button>("NewsPanelClose"))
        m_hooks.push_back(close->on_click().subscribe([this] { CancelClick(); }));
    // The templates themselves stay hidden; build activates the title clones and leaves the body
    // clones for a click to open.
    core::set_shown(NoticeAt, false);
    core::set_shown(NoticeContents, false);
    return views.missing();
}

void Lobby_News::Show() {
    node().set_active(true);
    // An earlier request is stopped first, so two loads never run side by side and build in turn.
    m_loading.stop();
    m_loading = sequences().start(load_notices());
}

core::Sequence Lobby_News::load_notices() {
    const auto& services = m_lobby->services();
    std::optional<Json> answer;
    co_await answer_within(services.screen.loop, services.web,
                           services.data.Sever.value_or("") + protocol::path::PageNoticeList,
                           core::HttpForm{}, web_answer_wait_seconds, answer);
    // Without an answer in time, list is an empty Json and the check below ends the load, which
    // leaves the rows built earlier in place.
    const Json list = answer ? operation_of(*answer, protocol::path::PageNoticeList) : Json();
    if (json_int(list, "retCode") <= 0 || !list.contains("Result"))
        co_return;
    build(json_member(list, "Result"));
}

void Lobby_News::build(const Json& notices) {
    // The first notice's date stands for the whole list: the rows are rebuilt only when it differs
    // from Newest. An empty list gives "", so it clears rows built before but does nothing on a
    // fresh panel.
    const std::string newest =
        notices.is_array() && !notices.empty() ? json_text(notices[0], "NoticeDate") : "";
    if (newest == Newest || !NoticeAt || !NoticeContents)
        return;
    Newest = newest;
    core::Node* container = NoticeAt->parent();
    if (!container)
        return;
    // A newer list takes the place of the rows built before.
    m_row_clicks.clear();
    const auto children = container->children();
    // Starting past the templates keeps them alive, as the loop below clones them.
    for (std::size_t i = template_rows; i < children.size(); ++i)
        children[i]->destroy();
    // The remembered position belonged to a row that is now being destroyed.
    PrevIndex = -1;
    // Titles and bodies alternate after the templates: notice i has its title at live position 2 +
    // 2i and its body at 3 + 2i, so notice 1 takes 4 and 5. NoticeAt_Clieck relies on the body
    // directly following its title.
    for (std::size_t i = 0; i < notices.size(); ++i) {
        const Json& notice = notices[i];
        core::Node& title = NoticeAt->instantiate_into(*container);
        title.set_active(true);
        title.set_name("NoticeAt" + std::to_string(i));
        set_label(title, "Title", core::escape_rich_text(json_text(notice, "NoticeTitle")));
        core::Node& body = NoticeContents->instantiate_into(*container);
        body.set_name("NoticeContents" + std::to_string(i));
        core::Node* contents = body.find_by_name("Contents");
        if (auto* label = contents ? contents->get<core::Label>() : nullptr) {
            label->set_text(core::escape_rich_text(HTML_To_UnityText(json_text(notice, "NoticeContents"))));
            // The height depends on the text, so this has to follow set_text.
            fit_height_to_text(body, *label);
        }
        // The handler holds a reference that can turn null instead of a bare pointer, so a click
        // for a row already gone does nothing.
        if (auto* button = title.get<core::Button>())
            m_row_clicks.push_back(button->on_click().subscribe([this, row = title.ref()] {
                if (core::Node* clicked = row.get())
                    NoticeAt_Clieck(*clicked);
            }));
    }
    relayout();
    if (NoticeScroll)
        NoticeScroll->set_normalized_position({0, 1});
}

std::vector<core::Node*> Lobby_News::notice_rows() const {
    std::vector<core::Node*> rows;
    core::Node* container = NoticeAt ? NoticeAt->parent() : nullptr;
    if (!container)
        return rows;
    // The template shares the name prefix and is left out by identity; rows awaiting destruction
    // are skipped because they carry the same names as their replacements.
    for (core::Node* child : container->children())
        if (!child->destroy_pending() && child != NoticeAt.get() && child->name().starts_with("NoticeAt"))
            rows.push_back(child);
    return rows;
}

// Counts the live siblings before child. With two templates and four dying rows ahead, a new title
// at raw position 6 has live index 2. The child must have a parent.
int Lobby_News::live_index(const core::Node& child) const {
    int index = 0;
    for (const core::Node* sibling : child.parent()->children()) {
        if (sibling == &child)
            return index;
        index += sibling->destroy_pending() ? 0 : 1;
    }
    return -1;
}

// The inverse of live_index; an index that is negative or past the last live child gives null.
core::Node* Lobby_News::live_sibling(const core::Node& parent, int index) const {
    int at = 0;
    for (core::Node* child : parent.children()) {
        if (child->destroy_pending())
            continue;
        if (at++ == index)
            return child;
    }
    return nullptr;
}

void Lobby_News::NoticeAt_Clieck(core::Node& titleRow) {
    core::Node* container = titleRow.parent();
    if (!container)
        return;
    const int t = live_index(titleRow);
    core::Node* body = live_sibling(*container, t + 1);
    if (!body)
        return;
    // A second click on an open notice only closes it, without scrolling.
    if (body->active_self()) {
        body->set_active(false);
        relayout();
        return;
    }
    // At most one body stays open. PrevIndex is -1 until a body has been opened, and bodies start
    // at position 3.
    if (PrevIndex > 0)
        if (core::Node* open = live_sibling(*container, PrevIndex))
            open->set_active(false);
    PrevIndex = t + 1;
    body->set_active(true);
    relayout();
    m_scrolling.stop();
    m_scrolling = sequences().start(scroll_to(t));
}

// The view can go away during the two frames waited, hence the check after them.
core::Sequence Lobby_News::scroll_to(int titleIndex) {
    co_await core::next_frame();
    co_await core::next_frame();
    if (!NoticeScroll)
        co_return;
    // Each notice further down lowers the position by a quarter: title index 2 gives 1 (the top),
    // 4 gives 0.75, and 10 or more gives 0.
    const double y = std::clamp(1 - 0.25 * (titleIndex / 2 - 1), 0.0, 1.0);
    NoticeScroll->set_normalized_position({NoticeScroll->normalized_position().x, y});
}

void Lobby_News::relayout() {
    core::Node* content = NoticeScroll ? NoticeScroll->content() : nullptr;
    if (content)
        stack_from_top(*content, NoticeScroll->node().size().y, row_gap);
}

void Lobby_News::OnMenuClick(const std::string& item) {
    if (item == PrevItem)
        return;
    const bool news = names_news(item);
    const bool mail = names_mail(item);
    if (!news && !mail)
        return;
    IsNews = news;
    IsMessages = mail;
    core::set_shown(News, news);
    core::set_shown(Messages, mail);
    // Each switch to the mail page reloads the mail box.
    if (mail && m_messages)
        m_messages->Setting();
    if (NewsText)
        NewsText->set_color(news ? active_caption : other_caption);
    if (MessagesText)
        MessagesText->set_color(mail ? active_caption : other_caption);
    // The item doubles as the sprite's name; if no sprite is found, the header keeps its old
    // image.
    if (Table)
        if (auto sprite = m_lobby->services().assets.GetAssetBundleSprite(item, false))
            Table->set_sprite(*sprite);
    PrevItem = item;
}

void Lobby_News::CancelClick() {
    // Going back to the first tab makes the next Show open on the notices, and makes the next
    // click on the mail tab count as a change.
    OnMenuClick(std::string(news_tab));
    node().set_active(false);
    if (m_messages)
        m_messages->Cancel();
}

} // namespace holdem::lobby
