/*
 * Turns heading text into an anchor, in one of two ways that must agree on their rules. Plain
 * ASCII text goes through a single loop over its bytes; other text is decoded to code points, run
 * through two patterns, lower-cased and encoded as UTF-8 again. The pattern set and the locale are
 * built once, on first use, and then shared by later calls. The C entry point wraps the C++ one
 * and hands its result over in malloc'd memory.
 */
#include "extensions/heads_utils.h"

#include <cmark-gfm.h>
#include <cmark-gfm/buffer.h>
#include <cmark-gfm/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <locale.h>

namespace sorvane::extensions {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Each undecodable byte gives one U+FFFD and decoding resumes at the next byte, so the loop moves
// forward on broken input too. A code point takes at least one byte, so the reserved size is never
// exceeded.
std::u32string stringToWstring(std::string_view text) {
  std::u32string code_points;
  code_points.reserve(text.size());
  const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
  bufsize_t position = 0;
  const auto size = static_cast<bufsize_t>(text.size());
  while (position < size) {
    int32_t code_point = 0;
    const int length = cmark_utf8proc_iterate(bytes + position, size - position, &code_point);
    if (length <= 0) {
      code_points.push_back(kReplacementCharacter);
      ++position;
      continue;
    }
    const bool scalar = code_point >= 0 && code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
    code_points.push_back(scalar ? static_cast<char32_t>(code_point) : kReplacementCharacter);
    position += length;
  }
  return code_points;
}

std::string wstringToChar(std::u32string_view code_points) {
  cmark_strbuf buffer;
  cmark_strbuf_init(cmark_get_default_mem_allocator(), &buffer, static_cast<bufsize_t>(code_points.size()));
  for (char32_t code_point : code_points) {
    cmark_utf8proc_encode_char(static_cast<int32_t>(code_point), &buffer);
  }
  std::string text(reinterpret_cast<const char *>(buffer.ptr), static_cast<std::size_t>(buffer.size));
  cmark_strbuf_free(&buffer);
  return text;
}

// Lower-casing goes through a locale object of its own, so that the process
// locale (which the host program owns) is never touched. C.UTF-8 has the same
// single-character mappings where en_US.UTF-8 is not installed.
locale_t lower_case_locale() {
  // Static initialisation runs once even with several threads. If neither locale can be made, the
  // null result is kept and to_lower falls back to ASCII.
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
    if (made == static_cast<locale_t>(nullptr)) {
      made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    }
    return made;
  }();
  return locale;
}

// Without a locale only A to Z change: "É" stays as it is. One code point gives one code point, so
// the text keeps its length.
char32_t to_lower(char32_t code_point, locale_t locale) {
  if (locale == static_cast<locale_t>(nullptr)) {
    return code_point < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(code_point))) : code_point;
  }
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code_point), locale));
}

void lower_case(std::u32string &text) {
  const locale_t locale = lower_case_locale();
  for (char32_t &code_point : text) {
    code_point = to_lower(code_point, locale);
  }
}

// The cast matters where char is signed: byte 0xC3 would be negative there and pass for ASCII.
bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The anchor of an ASCII text, by the same rules as the patterns' (letters,
// digits, spaces and hyphens kept, each run of spaces one hyphen, lower case)
// without turning the text into wide characters: most headings are ASCII.
std::string ascii_anchor(std::string_view text) {
  std::string anchor;
  anchor.reserve(text.size());
  // Dropped characters leave this flag alone, so spaces on both sides of one count as a single
  // run: "a ! b" gives "a-b". A hyphen ends the run: "a - b" gives "a---b".
  bool after_space = false;
  for (char c : text) {
    if (c == ' ') {
      if (!after_space) anchor += '-';
      after_space = true;
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      anchor += c;
      after_space = false;
    } else if (c >= 'A' && c <= 'Z') {
      anchor += static_cast<char>(c - 'A' + 'a');
      after_space = false;
    }
  }
  return anchor;
}

}  // namespace

const PCRE2_re *PCRE2_re::getInstance() {
  static const PCRE2_re instance;
  return &instance;
}

std::optional<std::string> process_title_pcre2(std::string_view title) {
  if (is_ascii(title)) return ascii_anchor(title);
  const PCRE2_re *patterns = PCRE2_re::getInstance();
  // Stripping comes first, so that spaces parted only by removed characters become neighbours and
  // give one hyphen: "é ! b" becomes "é  b", then "é-b". In the other order it would end as
  // "é--b".
  std::optional<std::u32string> stripped = patterns->stripRegex.replace_all(stringToWstring(title), U"");
  if (!stripped) {
    return std::nullopt;
  }
  std::optional<std::u32string> hyphenated = patterns->spaceRegex.replace_all(*stripped, U"-");
  if (!hyphenated) {
    return std::nullopt;
  }
  lower_case(*hyphenated);
  return wstringToChar(*hyphenated);
}

}  // namespace sorvane::extensions

extern "C" char *process_title(const char *title) {
  if (title == nullptr) {
    return nullptr;
  }
  std::optional<std::string> anchor = sorvane::extensions::process_title_pcre2(title);
  if (!anchor) {
    return nullptr;
  }
  // The extra byte is for the terminator. An empty anchor gives an empty string, not NULL; a
  // failed allocation gives NULL.
  auto *copy = static_cast<char *>(std::malloc(anchor->size() + 1));
  if (copy != nullptr) {
    std::memcpy(copy, anchor->c_str(), anchor->size() + 1);
  }
  return copy;
}
