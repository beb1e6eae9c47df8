/*
 * Turns the font settings into CSS text, and removes from a finished style sheet the declarations
 * made from values that are no real point size or family. The same HighlightFont must serve both
 * steps, since the removal searches for the exact text that its size produces.
 */
#include "extensions/highlight_font.hpp"

#include <charconv>
#include <cmath>

namespace sorvane::extensions {
namespace {

constexpr const char *kSystemFontFamily = "-apple-system, BlinkMacSystemFont, sans-serif";
constexpr const char *kPageFontSize = "1rem";

}  // namespace

std::string font_size_text(float size) {
  // Written as a negation so that NaN, which fails every comparison, is caught here too.
  if (!(size > 0) || !std::isfinite(size)) {
    return kPageFontSize;
  }
  // to_chars ignores the process locale, which the host program may have set
  // to one with a decimal comma.
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof digits, size, std::chars_format::general, 2);
  return std::string(digits, result.ptr);
}

namespace {

bool is_number(const std::string &text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

void erase_first(std::string &text, const std::string &part) {
  if (const std::string::size_type at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

}  // namespace

void drop_font_declarations_engine_cannot_write(std::string &style, const HighlightFont &font) {
  // For "1rem" the text looked for is " font-size:1rempt;". Only its first occurrence goes; a
  // style without it is unchanged.
  if (!is_number(font.size)) erase_first(style, " font-size:" + font.size + "pt;");
  if (font.family == "-") {
    erase_first(style, " font-family:-;");
    erase_first(style, " font-family:'-';");
  }
}

HighlightFont choose_highlight_font(const char *family, float size) {
  if (family == nullptr || *family == '\0') {
    return {kSystemFontFamily, kPageFontSize};
  }
  return {family, font_size_text(size)};
}

}  // namespace sorvane::extensions
