#pragma once

#include <string>
#include <string_view>

namespace holdem::core {

// Text that another player or the network wrote, made safe to insert into a label: a "<" that
// would open or close one of the label's tags is followed by an invisible word joiner, so the text
// shows as written and can never change the markup around it.
std::string escape_rich_text(std::string_view text);

} // namespace holdem::core
