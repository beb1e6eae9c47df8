// How deeply a piece of raw HTML nests its elements, found by a linear scan
// of its tags, without building a tree: the HTML parser takes time that grows
// with the square of the depth, so a text nested too deeply is not given to
// it at all.
#pragma once

#include <cstddef>
#include <string_view>

namespace sorvane::rendering {

// Real documents stay far below this; a text nested deeper keeps its raw HTML
// as written.
inline constexpr std::size_t kMaxRawHtmlNesting = 256;

// True when the elements of the text nest deeper than `limit`. Void elements,
// self-closing tags and elements whose end tag may be left out (p, li, td and
// the like, which the parser closes by itself) do not count; comments and the
// contents of script, style and other raw-text elements are skipped.
bool nests_deeper_than(std::string_view html, std::size_t limit);

}  // namespace sorvane::rendering
