/*
 * Turns one logged hand from JSON into the lists and strings that the history panel shows, without
 * touching the scene. The answer has to pass through prepare_hand_log_answer first, because
 * add_log_line finds the end of a leading name by the "^" put in there. winners_of is the shared
 * reading of the winners, used for the list row as well as the detail lines. The functions keep no
 * state between calls.
 */
#include "client/lobby/hand_log.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace holdem::lobby {
namespace {

constexpr char space_mark = '^';

Json prepared(const Json& value) {
    if (value.is_string()) {
        std::string text;
        for (const char c : value.get_ref<const std::string&>()) {
            if (c == '\\')
                continue;
            text.push_back(c == ' ' ? space_mark : c);
        }
        return text;
    }
    if (value.is_object()) {
        Json object = Json::object();
        for (const auto& [name, member] : value.items())
            object[name] = prepared(member);
        return object;
    }
    if (value.is_array()) {
        Json array = Json::array();
        for (const Json& element : value)
            array.push_back(prepared(element));
        return array;
    }
    return value;
}

// The whole text has to be a number: "12" gives 12, while "12a" and an empty name give nothing.
std::optional<std::int64_t> user_number(std::string_view name) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return number;
}

std::string spaces_back(std::string text) {
    std::replace(text.begin(), text.end(), space_mark, ' ');
    return text;
}

std::string name_of(const Json& hand, std::int64_t user) {
    return json_text(json_member(hand, "UserName"), std::to_string(user));
}

bool is_winner(const std::vector<std::int64_t>& winners, std::int64_t user) {
    return std::find(winners.begin(), winners.end(), user) != winners.end();
}

// Street, summary and result lines stay whole; an action line splits after the leading name.
void add_log_line(std::vector<std::string>& lines, const std::string& line) {
    const bool whole = line.find("******") != std::string::npos || line.find("END") != std::string::npos ||
                       line.find("Winner") != std::string::npos || line.size() < 2;
    const auto mark = line.find(space_mark);
    if (whole || mark == std::string::npos) {
        lines.push_back(spaces_back(line));
        return;
    }
    lines.push_back(line.substr(0, mark));
    // The second part starts at the mark itself, so it keeps a leading space: "Kim^calls^50" gives
    // "Kim" and " calls 50".
    lines.push_back(spaces_back(line.substr(mark)));
}

} // namespace

Json prepare_hand_log_answer(const Json& answer) {
    return prepared(answer);
}

std::vector<std::int64_t> winners_of(const Json& hand) {
    const Json& winners = json_member(hand, "WinnerIndex");
    std::vector<std::int64_t> list;
    if (winners.is_array()) {
        for (const Json& winner : winners)
            list.push_back(json_long(winner));
        return list;
    }
    // A null value adds no entry, so such a hand has an empty list of winners.
    if (!winners.is_null())
        list.push_back(json_long(winners));
    return list;
}

std::string winners_text(const Json& hand) {
    std::string text;
    const auto winners = winners_of(hand);
    for (std::size_t i = 0; i < winners.size(); ++i) {
        // The separator depends on the position: four winners A to D give "A / B", a line break,
        // then "C / D".
        if (i > 0)
            text += i % 2 == 1 ? " / " : "\n";
        text += name_of(hand, winners[i]);
    }
    return text;
}

std::vector<std::string> shown_opponents(const Json& hand) {
    const Json& cards = json_member(hand, "UserHandCard");
    const std::int64_t own = json_long(hand, "Index");
    std::vector<std::pair<std::int64_t, std::string>> shown;
    if (!cards.is_object())
        return {};
    for (const auto& [name, held] : cards.items()) {
        const auto number = user_number(name);
        // Leaves out member names that are not numbers, the asker, and players with fewer than two
        // cards.
        if (!number || *number == own || !held.is_array() || held.size() < 2)
            continue;
        // The number comes first in the pair so that the sort goes by value: 9 stands before 10,
        // where sorting the names as text would put "10" first.
        shown.emplace_back(*number, name);
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (auto& [number, name] : shown)
        names.push_back(std::move(name));
    return names;
}

// Only the plus has to be added, as to_string writes the minus itself; 0 gets no sign.
std::string signed_result(std::int64_t result) {
    return (result > 0 ? "+" : "") + std::to_string(result);
}

ResultLook look_of(std::int64_t result) {
    if (result > 0)
        return ResultLook::Won;
    return result < 0 ? ResultLook::Lost : ResultLook::Even;
}

std::vector<std::string> detail_lines(const Json& hand) {
    std::vector<std::string> lines;
    const Json& log = json_member(hand, "Detail");
    if (log.is_array())
        for (const Json& line : log)
            add_log_line(lines, json_text(line));
    const auto winners = winners_of(hand);
    const Json& results = json_member(hand, "Result");
    for (const std::int64_t winner : winners) {
        lines.push_back(name_of(hand, winner));
        lines.push_back(signed_result(json_long(results, std::to_string(winner))));
    }
    // Two entries, because each player above and below also takes two: a name and a result.
    lines.emplace_back();
    lines.emplace_back();
    const Json& names = json_member(hand, "UserName");
    if (names.is_object())
        for (const auto& [name, nickname] : names.items()) {
            // Winners are already listed above and are skipped here. A member name that is not a
            // number cannot match a winner, so it is still listed.
            const auto number = user_number(name);
            if (number && is_winner(winners, *number))
                continue;
            lines.push_back(json_text(nickname));
            // Written without a plus, unlike the winners' results: 200 shows as "200".
            lines.push_back(std::to_string(json_long(results, name)));
        }
    return lines;
}

} // namespace holdem::lobby
