#include "extensions/heading_ids.hpp"

namespace sorvane::extensions {

std::string UniqueHeadingIds::claim(const std::string &anchor) {
  std::string id = anchor;
  // The counter stays with the base anchor, so a heading that literally reads
  // "Parameters 1" and took "parameters-1" first is stepped over, not repeated.
  while (counters_.contains(id)) {
    id = anchor + '-' + std::to_string(++counters_[anchor]);
  }
  counters_.emplace(id, 0);
  return id;
}

}  // namespace sorvane::extensions
