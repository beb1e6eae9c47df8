/*
 * Holds one compiled PCRE2 pattern and runs it over bytes, to pull out a group or to substitute.
 * Both uses test the compiled code first, so after a failed compile first_group gives "" and
 * replace_all gives the text unchanged.
 */
#include "tintara/pattern.hpp"

namespace sorvane::tintara {

namespace {

PCRE2_SPTR units(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

}  // namespace

Pattern::Pattern(std::string_view pattern) {
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  code_.reset(pcre2_compile(units(pattern), pattern.size(), 0, &error, &error_offset, nullptr));
}

std::string Pattern::first_group(std::string_view text) const {
  if (!code_) return {};
  const platform::Pcre2MatchDataOwner data(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  // The result is one more than the highest group set, so less than 2 covers an error, no match,
  // and a match without any group.
  if (!data || pcre2_match(code_.get(), units(text), text.size(), 0, 0, data.get(), nullptr) < 2) return {};
  const PCRE2_SIZE *offsets = pcre2_get_ovector_pointer(data.get());
  // Group 1 can be unset beside a later one: "(a)|(b)" on "b" returns 3.
  if (offsets[2] == PCRE2_UNSET) return {};
  return std::string(text.substr(offsets[2], offsets[3] - offsets[2]));
}

std::string Pattern::replace_all(std::string_view text, std::string_view replacement) const {
  if (!code_) return std::string(text);
  constexpr uint32_t kOptions = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_LITERAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  // A first pass into room for the text: when that is too small, PCRE2
  // answers with the length it needs, and the second pass fits.
  std::string out(text.size() + 1, '\0');
  for (int pass = 0; pass < 2; ++pass) {
    PCRE2_SIZE length = out.size();
    const int result =
        pcre2_substitute(code_.get(), units(text), text.size(), 0, kOptions, nullptr, nullptr, units(replacement),
                         replacement.size(), reinterpret_cast<PCRE2_UCHAR *>(out.data()), &length);
    if (result >= 0) {
      out.resize(length);
      return out;
    }
    if (result != PCRE2_ERROR_NOMEMORY) break;
    // The needed length counts the closing zero, the length on success does not: "aa" with each
    // "a" made "xyz" starts with 3 bytes, asks for 7 and ends at 6.
    out.assign(length, '\0');
  }
  return std::string(text);
}

}  // namespace sorvane::tintara
