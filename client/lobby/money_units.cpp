/*
 * Writes money amounts with the Korean units for thousand, ten thousand and hundred million, and
 * reads buy-in and blind labels back into numbers. The parsers swap each unit for its zeros and
 * pass the result to one strict whole-number reader, so a label has to be a single figure followed
 * by its unit.
 */
#include "client/lobby/money_units.h"

#include <charconv>

namespace holdem::lobby {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again; `from`
    // must not be empty.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::optional<std::int64_t> whole_number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` stops at the first character that is no digit without an error, so the end
    // check is what turns down "12x"; a number too large for 64 bits does give an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string ModifyWithUnit(std::int64_t value) {
    if (value < 1'000)
        return std::to_string(value);
    if (value < 10'000) {
        std::string text = std::to_string(value / 1'000) + "천";
        if (value % 1'000 != 0)
            text += std::to_string(value % 1'000);
        return text;
    }
    if (value < 100'000'000) {
        std::string text = std::to_string(value / 10'000) + "만";
        if (value % 10'000 != 0)
            text += std::to_string(value % 10'000);
        return text;
    }
    std::string text = std::to_string(value / 100'000'000) + "억";
    // For 150'000'000 the rest is 50'000'000, which adds "5000만" and no last digits.
    const std::int64_t rest = value % 100'000'000;
    if (rest / 10'000 != 0)
        text += std::to_string(rest / 10'000) + "만";
    if (rest % 10'000 != 0)
        text += std::to_string(rest % 10'000);
    return text;
}

std::optional<std::int64_t> parse_buy_in_label(std::string_view label) {
    std::string text(label);
    replace_all(text, "만", "0000");
    replace_all(text, "억", "00000000");
    replace_all(text, ",", "");
    return whole_number(text);
}

std::optional<std::int64_t> parse_big_blind_label(std::string_view label) {
    const auto slash = label.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string text(label.substr(slash + 1));
    replace_all(text, "천", "000");
    replace_all(text, "만", "0000");
    // `from_chars` takes no leading space: " 2천" has become " 2000" by now and must lose it first.
    replace_all(text, " ", "");
    return whole_number(text);
}

} // namespace holdem::lobby
