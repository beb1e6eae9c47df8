// A regular expression of the language data (written for Ruby) compiled with
// PCRE2. Ruby's "^" and "$" always anchor at lines, its "m" flag is PCRE2's
// "s" and its "\h" is a hexadecimal digit; the rest reads the same.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/pcre2_owners.hpp"

#include <string>
#include <string_view>

namespace sorvane::tintara::detector {

// The pattern with Ruby's spellings turned into PCRE2's.
std::string translate_ruby_pattern(std::string_view pattern);

class RubyPattern {
 public:
  // Compiles the pattern; valid() tells whether it compiled.
  explicit RubyPattern(std::string_view ruby_pattern, uint32_t extra_options = 0);
  bool valid() const { return code_ != nullptr; }
  const std::string &error() const { return error_; }
  // Whether the pattern matches anywhere in the text. A match that runs into
  // the backtracking limits counts as no match.
  bool search(std::string_view text) const;
  // The text of the first capture group of the first match, "" without one.
  std::string capture(std::string_view text) const;

 private:
  void compile_when_used_again() const;

  sorvane::platform::Pcre2CodeOwner code_;
  // Searches so far; like the rest of the library, a pattern is used from
  // one thread at a time.
  mutable int uses_ = 0;
  sorvane::platform::Pcre2MatchContextOwner context_;
  std::string error_;
};

}  // namespace sorvane::tintara::detector
