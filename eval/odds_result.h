#pragma once

#include "common/result.h"

#include <string_view>

namespace holdem::eval {

// The calculator's argument errors; each has the text the developer log shows.
enum class OddsError { BadHandString, PocketCardCount };

constexpr std::string_view error_text(OddsError error) {
    switch (error) {
    case OddsError::BadHandString:
        return "Bad hand string";
    case OddsError::PocketCardCount:
        return "There must be two pocket cards.";
    }
    return "";
}

// A value or the argument error that prevented it.
template <class T>
using Result = holdem::Result<T, OddsError>;

} // namespace holdem::eval
