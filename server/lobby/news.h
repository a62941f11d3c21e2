#pragma once

// The news panel's notices: operator data (a seed file, operator commands), listed newest first.
// A body is written in paragraph and span tags, one paragraph a line of the operator's text, in
// the form the client turns back into lines.

#include "server/store/store.h"
#include "server/util/time_zone.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::server {

class Clock;

class NewsDesk {
public:
    // `store` and `clock` outlive the desk; "Notice/PageNoticeList.php" lists the newest `listed`.
    NewsDesk(Store& store, const Clock& clock, UtcOffset zone, std::size_t listed);

    // The contents of "PageNoticeList": "retCode" 1 and "Result", the notices newest first.
    nlohmann::ordered_json page_notice_list() const;

    // A notice now, dated a second after the newest when that is not earlier, so that every list's
    // first "NoticeDate" differs from the one before it. Each paragraph becomes
    // `<p><span>paragraph</span></p>`. Its number, or nullopt with `error` set for text the client
    // could not show: a character it reads as markup ("/", "<", ">"), an empty paragraph or title,
    // or text that is not UTF-8.
    std::optional<std::int64_t> add(std::string_view title, const std::vector<std::string>& paragraphs,
                                    std::string& error);
    bool remove(std::int64_t id) { return m_store.remove_notice(id); }
    // "NUMBER TITLE" a line, newest first.
    std::string listing() const;

    // A JSON array of {"title", "paragraphs": [...]}, newest first, fills an empty news list; a
    // list that holds notices is left as it is. False with `error` set on a bad file.
    bool apply_seed_file(const std::string& path, std::string& error);

private:
    Store& m_store;
    const Clock& m_clock;
    UtcOffset m_zone;
    std::size_t m_listed;
};

} // namespace holdem::server
