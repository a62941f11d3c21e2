#pragma once

#include <string>
#include <string_view>

namespace holdem::lobby {

// `HTML_To_UnityText`: a notice body written in paragraph and span tags, as the label shows it: each
// paragraph's words on a line of their own, paragraphs holding a picture left out. A text without
// "<p>" is shown as it came. A paragraph with no closing tag inside shows what follows its last
// ">"; a paragraph of white space alone adds nothing.
std::string HTML_To_UnityText(std::string_view contents);

} // namespace holdem::lobby
