// Whether a Markdown text can hold a footnote.
#pragma once

#include <string_view>

namespace sorvane::rendering {

// False when the parser's footnote option cannot change the page of `markdown`,
// so that the option can be left off and its passes over the tree saved. A
// footnote definition begins with "[^"; the parser takes any text beginning
// with "^" right after a "[" for a reference, and that text can also be an
// escaped caret ("[\^") or come from a character reference ("[&#94;").
bool may_have_footnotes(std::string_view markdown);

}  // namespace sorvane::rendering
