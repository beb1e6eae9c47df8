/*
 * Runs patterns written for Ruby on PCRE2. The constructor rewrites the syntax that the two read
 * differently, compiles the result and sets limits on matching; search and capture then run it
 * from the start of a text. A pattern that fails to compile keeps its error message and finds
 * nothing.
 */
#include "tintara/detector/ruby_pattern.hpp"

namespace sorvane::tintara::detector {
namespace {

// Hostile text must not make a rule backtrack for ever.
constexpr uint32_t kMatchLimit = 200'000;
constexpr uint32_t kDepthLimit = 10'000;

// Length of an inline flag group's letters at `pattern[start]` ("(?im)" or
// "(?i-m:"), or 0 when none starts there.
std::size_t flag_group_length(std::string_view pattern, std::size_t start) {
  if (pattern.substr(start, 2) != "(?") return 0;
  std::size_t end = start + 2;
  while (end < pattern.size() && std::string_view("imx-").find(pattern[end]) != std::string_view::npos) ++end;
  // "(?:" has no letters and "(?<name>" no closing sign after them, so neither counts as a flag
  // group.
  if (end == start + 2 || end >= pattern.size() || (pattern[end] != ')' && pattern[end] != ':')) return 0;
  return end - start;
}

}  // namespace

// Walks the pattern once, tracking whether it is inside a bracket class, since the same characters
// mean different things there.
std::string translate_ruby_pattern(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 16);
  bool in_class = false;
  for (std::size_t index = 0; index < pattern.size(); ++index) {
    const char c = pattern[index];
    if (c == '\\' && index + 1 < pattern.size()) {
      const char next = pattern[++index];
      // Ruby's \h is a hex digit, PCRE2's a horizontal blank. Inside a class the ranges go in
      // without brackets of their own.
      if (next == 'h') {
        out += in_class ? "0-9a-fA-F" : "[0-9a-fA-F]";
      } else {
        // Both characters are copied together, so an escaped bracket neither opens nor closes a
        // class.
        out += c;
        out += next;
      }
      continue;
    }
    if (!in_class) {
      if (const std::size_t length = flag_group_length(pattern, index)) {
        // Ruby's "m" lets a dot match line feeds, which PCRE2 calls "s". For "(?im)" the length is
        // 4: "(?is" is written here and the loop goes on at the ")".
        for (std::size_t flag = index; flag < index + length; ++flag) out += pattern[flag] == 'm' ? 's' : pattern[flag];
        index += length - 1;
        continue;
      }
    }
    if (c == '[' && !in_class) {
      in_class = true;
      out += c;
      // A "]" or "^]" right after the opening bracket is literal.
      if (index + 1 < pattern.size() && pattern[index + 1] == '^') out += pattern[++index];
      if (index + 1 < pattern.size() && pattern[index + 1] == ']') out += pattern[++index];
      continue;
    }
    // A POSIX name such as "[:alpha:]" is copied whole, as its "]" would otherwise end the class
    // too early.
    if (c == '[' && in_class && index + 1 < pattern.size() && pattern[index + 1] == ':') {
      const auto close = pattern.find(":]", index + 2);
      if (close != std::string_view::npos) {
        out.append(pattern.substr(index, close + 2 - index));
        index = close + 1;
        continue;
      }
    }
    if (c == ']' && in_class) in_class = false;
    out += c;
  }
  return out;
}

RubyPattern::RubyPattern(std::string_view ruby_pattern, uint32_t extra_options) {
  const std::string pattern = translate_ruby_pattern(ruby_pattern);
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  // PCRE2_MULTILINE gives "^" and "$" Ruby's meaning, the start and end of every line.
  // PCRE2_MATCH_INVALID_UTF lets a text with broken UTF-8 be searched instead of refused.
  code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                            PCRE2_MULTILINE | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | extra_options, &error_code, &error_offset,
                            nullptr));
  if (!code_) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error_code, message, sizeof message);
    error_ = reinterpret_cast<const char *>(message);
    return;
  }
  context_.reset(pcre2_match_context_create(nullptr));
  if (context_) {
    pcre2_set_match_limit(context_.get(), kMatchLimit);
    pcre2_set_depth_limit(context_.get(), kDepthLimit);
  }
}

// Compiling every pattern to machine code costs the first guess more than
// running them all once without it; a pattern that runs again is compiled.
void RubyPattern::compile_when_used_again() const {
  // The count stops at 2, so the compilation is tried once. Its result is not needed: pcre2_match
  // uses the machine code if there is any and interprets the pattern otherwise.
  if (uses_ < 2 && ++uses_ == 2) pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);
}

bool RubyPattern::search(std::string_view text) const {
  if (!code_) return false;
  compile_when_used_again();
  sorvane::platform::Pcre2MatchDataOwner data(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  if (!data) return false;
  const int result = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                                 data.get(), context_.get());
  // Errors are negative like "no match", so a search that runs into a limit counts as not found.
  return result >= 0;
}

std::string RubyPattern::capture(std::string_view text) const {
  if (!code_) return {};
  compile_when_used_again();
  sorvane::platform::Pcre2MatchDataOwner data(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  if (!data) return {};
  const int result = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                                 data.get(), context_.get());
  // The result is one more than the highest group that took part, so 1 means the whole match
  // alone.
  if (result < 2) return {};
  const PCRE2_SIZE *offsets = pcre2_get_ovector_pointer(data.get());
  // A higher group can match without the first: "(a)|(b)" on "b" gives 3 and leaves group 1 unset.
  if (offsets[2] == PCRE2_UNSET) return {};
  return std::string(text.substr(offsets[2], offsets[3] - offsets[2]));
}

}  // namespace sorvane::tintara::detector
