/*
 * Turns the operator's text into stored notices and lists them for the client and the operator.
 * Commands and the seed file both go through add(), so the same text checks and the same dating
 * apply to both. Dates strictly increase from one notice to the next, and filling from the seed
 * file relies on that to keep the file's order.
 */
#include "server/lobby/news.h"

#include "common/log.h"
#include "server/util/clock.h"
#include "server/util/utf8_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace holdem::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t max_title_code_points = 100;
constexpr std::size_t max_paragraph_code_points = 1000;

// Checks and wraps one paragraph after another and joins them without a separator. The first bad
// paragraph refuses the whole notice, with the reason in `error`.
std::optional<std::string> notice_body(const std::vector<std::string>& paragraphs, std::string& error) {
    if (paragraphs.empty()) {
        error = "a notice needs a text";
        return std::nullopt;
    }
    std::string body;
    for (const auto& paragraph : paragraphs) {
        if (!fits_code_points(paragraph, max_paragraph_code_points)) {
            error = "every paragraph needs 1 to " + std::to_string(max_paragraph_code_points) +
                    " characters of UTF-8 text";
            return std::nullopt;
        }
        // The paragraph is put between tags unescaped, so these characters would mix with the tags
        // of the body.
        if (paragraph.find_first_of("/<>") != std::string::npos) {
            error = "a notice may not hold / < or >, which the client reads as markup";
            return std::nullopt;
        }
        body += "<p><span>" + paragraph + "</span></p>";
    }
    return body;
}

} // namespace

NewsDesk::NewsDesk(Store& store, const Clock& clock, UtcOffset zone, std::size_t listed)
    : m_store(store), m_clock(clock), m_zone(zone), m_listed(listed) {}

Json NewsDesk::page_notice_list() const {
    Json result = Json::array();
    for (const Notice& notice : m_store.notices(m_listed))
        result.push_back({{"NoticeDate", iso8601_text(notice.posted_at, m_zone)},
                          {"NoticeTitle", notice.title},
                          {"NoticeContents", notice.body}});
    return {{"retCode", 1}, {"Result", std::move(result)}};
}

std::optional<std::int64_t> NewsDesk::add(std::string_view title, const std::vector<std::string>& paragraphs,
                                          std::string& error) {
    if (!fits_code_points(title, max_title_code_points)) {
        error = "a notice needs a title of 1 to " + std::to_string(max_title_code_points) +
                " characters of UTF-8 text";
        return std::nullopt;
    }
    const auto body = notice_body(paragraphs, error);
    if (!body)
        return std::nullopt;
    std::int64_t posted_at = m_clock.unix_seconds();
    // Keeps the dates rising even when two notices share a second or the clock went back. With the
    // newest at 1000, a clock of 1000 gives 1001, a clock of 990 also gives 1001, and a clock of
    // 1500 is used as it is. An empty list takes the clock's time.
    if (const auto newest = m_store.notices(1); !newest.empty())
        posted_at = std::max(posted_at, newest.front().posted_at + 1);
    const auto id = m_store.add_notice({0, std::string(title), *body, posted_at});
    if (!id)
        error = "the notice could not be stored";
    return id;
}

std::string NewsDesk::listing() const {
    std::string text;
    // The line break goes before every entry but the first, so the text does not end in one; no
    // notices give an empty text.
    for (const Notice& notice : m_store.notices(m_listed))
        text += (text.empty() ? "" : "\n") + std::to_string(notice.id) + " " + notice.title;
    return text;
}

bool NewsDesk::apply_seed_file(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the news seed file";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Exceptions are turned off here, so bad JSON comes back as a discarded value and is reported
    // through `error`.
    const auto seed = Json::parse(text.str(), nullptr, false);
    if (seed.is_discarded() || !seed.is_array()) {
        error = "the news seed file is not a JSON array";
        return false;
    }
    // Comes after the file has been read and parsed, so an unreadable or malformed file is
    // reported even when the list already holds notices and nothing would be added.
    if (!m_store.notices(1).empty())
        return true;
    // The newest comes first in the file and is added last.
    for (auto entry = seed.rbegin(); entry != seed.rend(); ++entry) {
        if (!entry->is_object() || !entry->contains("title") || !(*entry)["title"].is_string() ||
            !entry->contains("paragraphs") || !(*entry)["paragraphs"].is_array()) {
            error = "every notice of the seed needs a \"title\" and \"paragraphs\"";
            return false;
        }
        std::vector<std::string> paragraphs;
        for (const auto& paragraph : (*entry)["paragraphs"]) {
            if (!paragraph.is_string()) {
                error = "the paragraphs of a seed notice are strings";
                return false;
            }
            paragraphs.push_back(paragraph.get<std::string>());
        }
        // Entries added within one second still get different dates: three notices at clock 1000
        // are dated 1000, 1001 and 1002, and the file's first entry, added last, becomes the
        // newest.
        if (!add((*entry)["title"].get<std::string>(), paragraphs, error))
            return false;
    }
    log_info("news: " + std::to_string(seed.size()) + " notices from the seed file");
    return true;
}

} // namespace holdem::server
