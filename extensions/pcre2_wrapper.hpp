// A small owner of one compiled PCRE2 pattern over 32-bit code units (one
// Unicode code point each) with global substitution.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 32
#include "platform/pcre2_owners.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::extensions {

class Pcre2Regex32 {
 public:
  // Compiled caseless with UTF and Unicode properties, then JIT-compiled when
  // the library can; a pattern that does not compile leaves the object empty.
  explicit Pcre2Regex32(std::u32string_view pattern);

  bool compiled() const { return code_ != nullptr; }

  // Every match replaced, or nothing when the pattern is absent or the
  // substitution fails (invalid input, for one).
  std::optional<std::u32string> replace_all(std::u32string_view subject, std::u32string_view replacement) const;

 private:
  platform::Pcre2CodeOwner code_;
};

}  // namespace sorvane::extensions
