// A regular expression of the library's own, compiled once with PCRE2 over
// bytes and then used from any thread: each use has match data of its own.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/pcre2_owners.hpp"

#include <string>
#include <string_view>

namespace sorvane::tintara {

class Pattern {
 public:
  // A pattern that does not compile is the library's own fault: it matches
  // nothing.
  explicit Pattern(std::string_view pattern);

  // The text of the first capture group of the first match; "" without one.
  std::string first_group(std::string_view text) const;

  // The text with every match replaced by `replacement`, taken literally.
  std::string replace_all(std::string_view text, std::string_view replacement) const;

 private:
  platform::Pcre2CodeOwner code_;
};

}  // namespace sorvane::tintara
