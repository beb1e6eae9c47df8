// Document text placed into HTML built by the rendering code.
#pragma once

#include <string>
#include <string_view>

namespace sorvane::rendering {

// Escapes & < > " and ' so that the text reads as text in an element or in
// an attribute value of either quote.
std::string html_escape(std::string_view text);

}  // namespace sorvane::rendering
