#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace holdem {

using Json = nlohmann::ordered_json;

// The text form every reader of events and answers compares against: the value's compact JSON
// text with every double quote removed. A string reads as itself, a number as its digits, an
// object or array as its JSON text without quotes, null as "null".
std::string json_text(const Json& value);

// The text form of a member of an object; "" when the value is not an object or has no such member.
std::string json_text(const Json& object, std::string_view member);

// Numeric and boolean reads of a value. Numbers convert (fractions truncate toward zero);
// strings holding a number convert; booleans read 1/0; anything else, or a number out of the
// target's range, reads 0 (false for json_bool).
int json_int(const Json& value);
std::int64_t json_long(const Json& value);
float json_float(const Json& value);
double json_double(const Json& value);
// true for the boolean true, a non-zero number, or the text "true" in any case.
bool json_bool(const Json& value);

// The same reads of an object's member; a missing member (or a value that is not an object)
// reads 0 or false.
int json_int(const Json& object, std::string_view member);
std::int64_t json_long(const Json& object, std::string_view member);
float json_float(const Json& object, std::string_view member);
double json_double(const Json& object, std::string_view member);
bool json_bool(const Json& object, std::string_view member);

// The member itself, or a shared null value when it is missing: safe to chain.
const Json& json_member(const Json& object, std::string_view member);

} // namespace holdem
