#include "extensions/highlight_font.hpp"

#include <charconv>
#include <cmath>

namespace sorvane::extensions {
namespace {

constexpr const char *kSystemFontFamily = "-apple-system, BlinkMacSystemFont, sans-serif";
constexpr const char *kPageFontSize = "1rem";

}  // namespace

std::string font_size_text(float size) {
  if (!(size > 0) || !std::isfinite(size)) {
    return kPageFontSize;
  }
  // to_chars ignores the process locale, which the host program may have set
  // to one with a decimal comma.
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof digits, size, std::chars_format::general, 2);
  return std::string(digits, result.ptr);
}

HighlightFont choose_highlight_font(const char *family, float size) {
  if (family == nullptr || *family == '\0') {
    return {kSystemFontFamily, kPageFontSize};
  }
  return {family, font_size_text(size)};
}

}  // namespace sorvane::extensions
