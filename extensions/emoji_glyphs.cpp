/*
 * Rebuilds an emoji's text from the file name in its picture address. get_w_emoji cuts out the
 * name, splits it at the hyphens and reads each piece as a hexadecimal code point; get_emoji calls
 * it and encodes the result as UTF-8. str_replace is independent of both. Results are heap copies
 * made with calloc, so callers release them with free.
 */
#include "extensions/emoji_glyphs.h"

#include "extensions/emoji_table.h"
#include "extensions/log_handles.h"
#include "extensions/replace_all.hpp"
#include "platform/heap_text.hpp"
#include "platform/log/log.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::extensions {

namespace {

// Gives one piece more than there are delimiters: "1f441-1f5e8" yields two, and an empty text
// yields a single empty piece.
std::vector<std::string> split(std::string_view text, char delimiter) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// "…/unicode/1f441-1f5e8.png?v8" → "1f441-1f5e8"
std::string_view code_point_list(std::string_view address) {
  const auto slash = address.rfind('/');
  std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

platform::log::Handle emoji_log() { return platform::log::Handle(getLogForEmojiExt()); }

void report_not_hexadecimal(const std::string &piece) {
  std::fprintf(stderr, "%s is not an hex number!\n", piece.c_str());
  emoji_log().error("%{public}s is not an hex number!", piece);
}

void report_out_of_range(const std::string &piece) {
  std::fprintf(stderr, "Unable to parse stoi for character \"%s\"!\n", piece.c_str());
  emoji_log().error("Unable to parse stoi for character \"%{public}s\"!", piece);
}

// The code point written in hexadecimal, or none (reported) when the piece is
// not a hexadecimal number or names no Unicode code point.
std::optional<wchar_t> read_code_point(const std::string &piece) {
  // The digits are checked first because strtoul alone is too lenient: it accepts blanks, signs
  // and "0x", and would read "1f44g" as 1f44 without complaint.
  if (piece.empty() || piece.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    report_not_hexadecimal(piece);
    return std::nullopt;
  }
  // Six digits are enough for the highest code point, 10FFFF, and keep the conversion from
  // overflowing. Longer pieces are refused even when zeros pad them, as in "0001f441".
  if (piece.size() > 6 || std::strtoul(piece.c_str(), nullptr, 16) > 0x10FFFF) {
    report_out_of_range(piece);
    return std::nullopt;
  }
  // Code points above FFFF need a wchar_t of 32 bits, as on Linux.
  return static_cast<wchar_t>(std::strtoul(piece.c_str(), nullptr, 16));
}

// The lead byte tells the length and each following byte carries six bits. U+1F441 takes the last
// branch and becomes F0 9F 91 81.
void append_utf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

template <typename Char>
Char *heap_copy(const std::basic_string<Char> &text) {
  // The extra zeroed element is the terminator. When memory runs out the result is null, which
  // callers receive as it is.
  auto *copy = static_cast<Char *>(std::calloc(text.size() + 1, sizeof(Char)));
  if (copy != nullptr) std::memcpy(copy, text.data(), text.size() * sizeof(Char));
  return copy;
}

}  // namespace

}  // namespace sorvane::extensions

extern "C" wchar_t *get_w_emoji(const char *shortcode) {
  using namespace sorvane::extensions;
  const char *address = shortcode != nullptr ? get_emoji_url(shortcode) : nullptr;
  // Null means that there is no address. An address without one readable code point gives an empty
  // text instead.
  if (address == nullptr) return nullptr;
  std::wstring glyphs;
  // A rejected piece is reported and skipped, while the others still make up the text.
  for (const auto &piece : split(code_point_list(address), '-'))
    if (const auto c = read_code_point(piece)) glyphs.push_back(*c);
  return heap_copy(glyphs);
}

// Encoded by hand rather than through the process locale, which a render must
// not change.
extern "C" char *get_emoji(const char *shortcode) {
  using namespace sorvane::extensions;
  // The owner frees the wide text on each way out, also if building the UTF-8 string throws.
  const sorvane::platform::HeapPointer<wchar_t> wide(get_w_emoji(shortcode));
  if (!wide) return nullptr;
  std::string utf8;
  for (const wchar_t *c = wide.get(); *c != L'\0'; ++c) append_utf8(utf8, static_cast<char32_t>(*c));
  return heap_copy(utf8);
}

extern "C" char *str_replace(const char *text, const char *pattern, const char *replacement) {
  if (text == nullptr || pattern == nullptr || *pattern == '\0') return nullptr;
  std::string result(text);
  // Works on a copy, so the caller's text is left as it was.
  sorvane::extensions::replaceAll(result, pattern, replacement != nullptr ? replacement : "");
  return sorvane::extensions::heap_copy(result);
}
