#pragma once

#include "common/json_text.h"

#include <cstdint>
#include <string>
#include <vector>

// Reading one hand of the hand-history answer ("GameLog"). Players are named by their user numbers,
// written as decimal member names.
namespace holdem::lobby {

// The answer as the panel reads it: in every string a space becomes "^" and backslashes are dropped
// (the detail lines turn "^" back into spaces). Member names and other values stay as they came.
Json prepare_hand_log_answer(const Json& answer);

// "WinnerIndex" as a list: every element of an array, or the single value.
std::vector<std::int64_t> winners_of(const Json& hand);

// The winners' names for a list row: " / " between the two names of each pair, a line break
// before the third, fifth, ... name.
std::string winners_text(const Json& hand);

// The players besides the asker whose cards were shown (more than one card), in ascending user
// numbers: the detail's rows 1, 2, ... in order.
std::vector<std::string> shown_opponents(const Json& hand);

// "{0}{1}": "+" before a positive number.
std::string signed_result(std::int64_t result);

enum class ResultLook { Even, Lost, Won };
ResultLook look_of(std::int64_t result);

// The detail's text lines in order: the action log ("^" read as spaces; a line led by a name splits
// after the name), each winner's name and signed result, two empty lines, then every other player's
// name and result.
std::vector<std::string> detail_lines(const Json& hand);

} // namespace holdem::lobby
