/*
 * Looks at what follows each "[" and errs towards true: "[&amp;" counts although it holds no
 * caret.
 */
#include "rendering/footnote_marks.hpp"

namespace sorvane::rendering {

bool may_have_footnotes(std::string_view markdown) {
  for (std::size_t at = markdown.find('['); at != std::string_view::npos; at = markdown.find('[', at + 1)) {
    // This bracket ends the text, so no later one can exist.
    if (at + 1 == markdown.size()) return false;
    const char next = markdown[at + 1];
    if (next == '^' || next == '&' || (next == '\\' && at + 2 < markdown.size() && markdown[at + 2] == '^')) {
      return true;
    }
  }
  return false;
}

}  // namespace sorvane::rendering
