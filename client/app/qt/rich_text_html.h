#pragma once

#include "client/core/scene/geometry.h"

#include <QString>
#include <string_view>

namespace holdem::app {

// A label's text as HTML for Qt's text layout: only the colour and size tags become markup,
// every other character (a stray "<b>" or "&" included) is escaped and shows as written.
QString rich_text_html(std::string_view label_text, core::Color base_color, int base_size);

} // namespace holdem::app
