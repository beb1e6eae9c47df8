/*
 * Walks once through the text with a single cursor and keeps one number, the current depth. Start
 * tags that can build depth raise it, end tags lower it, and comments, raw text and flat elements
 * move the cursor without touching it. The walk stops at the first tag that goes past the limit.
 */
#include "rendering/html_nesting.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace sorvane::rendering {
namespace {

// The cast is needed here and in the helpers below: bytes of UTF-8 text can be negative as char,
// and the cctype functions are undefined for those.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool ends_name(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '>'; }

// Leaves `end` on the character that stopped the name, or at the end of the text: "DIV class"
// gives "div" with `end` on the blank.
std::string lower_name(std::string_view html, std::size_t at, std::size_t &end) {
  std::string name;
  end = at;
  while (end < html.size() && !ends_name(html[end])) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[end])));
    ++end;
  }
  return name;
}

template <std::size_t N>
bool is_one_of(const std::string &name, const std::array<std::string_view, N> &names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold children, and elements that the parser ends by
// itself when a sibling or an outer end tag comes: neither can build depth.
constexpr std::array<std::string_view, 33> kFlatElements{
    "area", "base",   "br",     "col",      "embed",    "hr",    "img",   "input", "link",  "meta",   "param",
    "source", "track", "wbr",   "keygen",   "p",        "li",    "dt",    "dd",    "tr",    "td",     "th",
    "option", "optgroup", "thead", "tbody",  "tfoot",    "colgroup", "caption", "rb", "rt", "rtc", "rp"};

// Their contents are text up to their own end tag.
constexpr std::array<std::string_view, 8> kRawTextElements{"script", "style",    "textarea", "title",
                                                           "xmp",    "iframe",   "noembed",  "noframes"};

// A missing marker gives the end of the text, so an unclosed comment or tag finishes the scan.
std::size_t skip_past(std::string_view html, std::size_t from, std::string_view marker) {
  const std::size_t at = html.find(marker, from);
  return at == std::string_view::npos ? html.size() : at + marker.size();
}

// Past the end tag of a raw-text element, compared without regard to case.
std::size_t skip_raw_text(std::string_view html, std::size_t from, const std::string &name) {
  // Other end tags inside are stepped over: in a script that contains "</b>", the names differ and
  // the search goes on two characters later.
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    std::size_t end = 0;
    if (lower_name(html, at + 2, end) == name) return skip_past(html, end, ">");
  }
  return html.size();
}

}  // namespace

bool nests_deeper_than(std::string_view html, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (html.compare(at, 4, "<!--") == 0) {
      at = skip_past(html, at + 4, "-->");
      continue;
    }
    const bool closing = at + 1 < html.size() && html[at + 1] == '/';
    const std::size_t name_start = at + (closing ? 2 : 1);
    // A "<" without a letter after it, as in "a < b" or a doctype, opens no element; the cursor
    // moves one character so that the loop advances.
    if (name_start >= html.size() || !is_letter(html[name_start])) {
      ++at;
      continue;
    }
    std::size_t name_end = 0;
    const std::string name = lower_name(html, name_start, name_end);
    const std::size_t tag_end = skip_past(html, name_end, ">");
    // Both characters are tested because tag_end is also the end of the text when the ">" is
    // missing.
    const bool self_closing = tag_end >= 2 && html[tag_end - 1] == '>' && html[tag_end - 2] == '/';
    at = tag_end;
    if (is_one_of(name, kFlatElements)) continue;
    if (closing) {
      // A stray end tag at depth zero is ignored; the unsigned count would wrap round to a huge
      // value.
      if (depth > 0) --depth;
      continue;
    }
    // The skip takes in the end tag too, so neither tag of the pair is counted.
    if (is_one_of(name, kRawTextElements)) {
      at = skip_raw_text(html, at, name);
      continue;
    }
    // Exactly `limit` levels are allowed: with a limit of 2, the third nested div makes the depth
    // 3 and returns true.
    if (!self_closing && ++depth > limit) return true;
  }
  return false;
}

}  // namespace sorvane::rendering
