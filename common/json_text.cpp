/*
 * Turns JSON values of uncertain type into text, numbers and flags, giving a neutral result where
 * a value does not fit. Integer reads meet in read_integer, which goes by the JSON type and, for a
 * string, tries a whole number before a fraction. Member reads pass through json_member, whose
 * shared null reads as 0 or false; the text read also checks that the member exists, so a stored
 * null stays "null".
 */
#include "common/json_text.h"

#include "common/trim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace holdem {

namespace {

// A string's number: an integer when the whole text is one, else a decimal fraction.
std::optional<double> number_in_text(std::string_view text) {
    text = trim(text, line_whitespace);
    if (text.empty())
        return std::nullopt;
    // std::from_chars takes a minus but no leading plus, so "+5" must lose its sign first.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12abc" is refused; "inf" and "nan" parse but fail the
    // finite check.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <typename Integer>
std::optional<Integer> integer_in_text(std::string_view text) {
    text = trim(text, line_whitespace);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    Integer value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc{} && end == text.data() + text.size())
        return value;
    return std::nullopt;
}

// For int the limits are -2147483648 and 2147483648: 2147483647.9 truncates to 2147483647 and
// fits, while 2147483648.0 reads 0. The check must precede the cast, which is undefined for a
// double out of range.
template <typename Integer>
Integer integer_from_double(double value) {
    if (!std::isfinite(value))
        return 0;
    double whole = std::trunc(value);
    // Compare against the range as doubles; the upper bound of int64 is not exact in double.
    if (whole < static_cast<double>(std::numeric_limits<Integer>::min()) ||
        whole >= -static_cast<double>(std::numeric_limits<Integer>::min()))
        return 0;
    return static_cast<Integer>(whole);
}

template <typename Integer>
Integer read_integer(const Json& value) {
    if (value.is_number_integer()) {
        // Unsigned goes first because a number above the int64 range would change its value if
        // read as std::int64_t.
        if (value.is_number_unsigned()) {
            auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max()))
                return 0;
            return static_cast<Integer>(number);
        }
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
            return 0;
        return static_cast<Integer>(number);
    }
    if (value.is_number_float())
        return integer_from_double<Integer>(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Whole numbers avoid the double, which is exact only up to 2^53, so "9007199254740993"
        // keeps its last digit as an int64. "12.7" fails here and becomes 12 below.
        if (auto exact = integer_in_text<Integer>(text))
            return *exact;
        if (auto number = number_in_text(text))
            return integer_from_double<Integer>(*number);
    }
    return 0;
}

} // namespace

std::string json_text(const Json& value) {
    // The replace handler keeps dump from throwing on bytes that are not UTF-8. The object
    // {"RoomID":"3"} ends up as {RoomID:3}.
    std::string text = value.is_string() ? value.get<std::string>()
                                         : value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::erase(text, '"');
    return text;
}

const Json& json_member(const Json& object, std::string_view member) {
    // Static, so a reference to it stays valid; a reference to a found member lasts only as long
    // as the object.
    static const Json null_value;
    if (!object.is_object())
        return null_value;
    auto found = object.find(member);
    if (found == object.end())
        return null_value;
    return *found;
}

std::string json_text(const Json& object, std::string_view member) {
    const Json& value = json_member(object, member);
    if (value.is_null() && (!object.is_object() || !object.contains(member)))
        return {};
    return json_text(value);
}

int json_int(const Json& value) {
    return read_integer<int>(value);
}

std::int64_t json_long(const Json& value) {
    return read_integer<std::int64_t>(value);
}

double json_double(const Json& value) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string())
        return number_in_text(value.get_ref<const std::string&>()).value_or(0.0);
    return 0.0;
}

float json_float(const Json& value) {
    double number = json_double(value);
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return 0.0f;
    return static_cast<float>(number);
}

bool json_bool(const Json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_string()) {
        std::string_view text = trim(value.get_ref<const std::string&>(), line_whitespace);
        // Setting bit 0x20 lowers ASCII capitals, so "TRUE" matches. The text "1" is false, though
        // the number 1 is true.
        return text.size() == 4 &&
               std::equal(text.begin(), text.end(), "true", [](char a, char b) { return (a | 0x20) == b; });
    }
    return false;
}

int json_int(const Json& object, std::string_view member) {
    return json_int(json_member(object, member));
}
std::int64_t json_long(const Json& object, std::string_view member) {
    return json_long(json_member(object, member));
}
float json_float(const Json& object, std::string_view member) {
    return json_float(json_member(object, member));
}
double json_double(const Json& object, std::string_view member) {
    return json_double(json_member(object, member));
}
bool json_bool(const Json& object, std::string_view member) {
    return json_bool(json_member(object, member));
}

} // namespace holdem
