/*
 * The anchor of a heading: its source text with everything but letters,
 * numbers, spaces and hyphens removed, runs of spaces turned into one hyphen,
 * and lower-cased.
 */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The anchor of a NUL-terminated UTF-8 text, malloc'd (the caller frees it);
 * NULL for NULL text or when the patterns cannot run. */
char *process_title(const char *title);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include "extensions/pcre2_wrapper.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::extensions {

// The two patterns of the anchors, compiled on first use.
class PCRE2_re {
 public:
  static const PCRE2_re *getInstance();

  const Pcre2Regex32 stripRegex{U"[^\\p{L}\\p{N} -]+"};
  const Pcre2Regex32 spaceRegex{U"\\s+"};

 private:
  PCRE2_re() = default;
};

// The anchor of a heading's source text of the given length (which need not be
// NUL-terminated; invalid UTF-8 counts as U+FFFD and is removed). None when a
// pattern cannot run.
std::optional<std::string> process_title_pcre2(std::string_view title);

}  // namespace sorvane::extensions
#endif
