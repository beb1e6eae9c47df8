/*
 * Lets PCRE2 match \X over and over, each match starting where the last one ended, and collects
 * the matched pieces. Text that PCRE2 rejects as UTF-8 is split into single bytes instead, and so
 * is any text when the pattern cannot be compiled.
 */
#include "sorvane_cli/graphemes.hpp"

// PCRE2 needs the width defined before its header is read.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/pcre2_owners.hpp"

namespace sorvane::cli {

namespace {

const pcre2_code *cluster_pattern() {
  static const platform::Pcre2CodeOwner pattern = [] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return platform::Pcre2CodeOwner(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>("\\X"), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error, &offset, nullptr));
  }();
  return pattern.get();
}

std::vector<std::string> bytes_of(std::string_view text) {
  std::vector<std::string> out;
  for (char c : text) out.emplace_back(1, c);
  return out;
}

}  // namespace

std::vector<std::string> grapheme_clusters(std::string_view text) {
  const pcre2_code *pattern = cluster_pattern();
  if (pattern == nullptr) return bytes_of(text);
  platform::Pcre2MatchDataOwner match(pcre2_match_data_create_from_pattern(pattern, nullptr));
  std::vector<std::string> out;
  PCRE2_SIZE start = 0;
  while (start < text.size()) {
    const int rc = pcre2_match(pattern, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                               match.get(), nullptr);
    // The error codes are negative and run downward, so ERR1 is the upper bound.
    if (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21) return bytes_of(text);
    if (rc < 0) break;
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(match.get());
    // An empty match would leave start in place and loop forever.
    if (ovector[1] <= start) break;
    out.emplace_back(text.substr(start, ovector[1] - start));
    start = ovector[1];
  }
  return out;
}

}  // namespace sorvane::cli
