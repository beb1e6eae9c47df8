// Unique heading ids within one page. Equal headings would otherwise share an
// id, which is invalid HTML and leaves every repeat unreachable by a link; a
// table of contents written for GitHub links the repeats with a counter
// appended ("parameters-1"), so the counting follows GitHub's.
#pragma once

#include <string>
#include <unordered_map>

namespace sorvane::extensions {

class UniqueHeadingIds {
 public:
  // The id for the next heading of the page, in document order, given the
  // anchor of its text: the anchor itself the first time it is seen, else the
  // anchor with the lowest "-N" suffix that no earlier heading holds.
  std::string claim(const std::string &anchor);

 private:
  // Every id handed out, with the last counter tried for it as a base.
  std::unordered_map<std::string, unsigned> counters_;
};

}  // namespace sorvane::extensions
