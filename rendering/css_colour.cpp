/*
 * Converts between colours and CSS hexadecimal text. One direction asks the colour for its sRGB
 * components and rounds each to a byte; the other drops one leading "#", widens a three-digit
 * form, scans the digits into a number and cuts that number into bytes. Malformed text is not
 * rejected: the scan keeps what it has read up to the first foreign character, so a text without
 * digits ends as zero, which is black.
 */
#include "rendering/css_colour.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace sorvane::rendering {

namespace {

// Rounds to the nearest byte instead of cutting off, so a byte that colour_from_css divided by 255
// comes back as the same byte; 0.5 gives 127.5 and so 128.
long channel_byte(double component) { return std::lround(component * 255.0); }

// "f80" becomes "ff8800"; a text of another length passes through unchanged.
std::string expand_short_form(std::string_view digits) {
  if (digits.size() != 3) {
    return std::string(digits);
  }
  std::string expanded;
  for (char digit : digits) {
    expanded.append(2, digit);
  }
  return expanded;
}

int hex_value(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

// Reads like a text scanner's hexadecimal scan: leading blanks skipped, an
// optional "0x", digits up to the first other character, saturating at the
// largest 32-bit value.
std::uint32_t scan_hex(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
    ++position;
  }
  // The prefix is skipped only when a hexadecimal digit follows it. A bare "0x" is read as the
  // digit 0 and ends at the "x".
  if (text.size() - position > 2 && text[position] == '0' && (text[position + 1] == 'x' || text[position + 1] == 'X') &&
      hex_value(text[position + 2]) >= 0) {
    position += 2;
  }
  std::uint64_t number = 0;
  constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
  for (; position < text.size(); ++position) {
    int digit = hex_value(text[position]);
    if (digit < 0) break;
    // Held at one above the largest value, the number times 16 stays far inside 64 bits however
    // many digits follow; the return then brings it down to the largest.
    number = std::min(number * 16 + static_cast<std::uint64_t>(digit), largest + 1);
  }
  return static_cast<std::uint32_t>(std::min(number, largest));
}

}  // namespace

std::optional<std::string> css(const platform::colour::Colour &colour) {
  auto components = colour.in_srgb();
  if (!components) {
    return std::nullopt;
  }
  char text[16];
  std::snprintf(text, sizeof text, "#%02lX%02lX%02lX", channel_byte(components->red), channel_byte(components->green),
                channel_byte(components->blue));
  return std::string(text);
}

std::optional<platform::colour::Colour> colour_from_css(std::optional<std::string_view> text) {
  if (!text) {
    return std::nullopt;
  }
  std::string_view digits = *text;
  if (!digits.empty() && digits.front() == '#') {
    digits.remove_prefix(1);
  }
  std::uint32_t number = scan_hex(expand_short_form(digits));
  // "FF8000" scans to 0xFF8000, so the shifts by 16, 8 and 0 give 255, 128 and 0, and the
  // components 1.0, about 0.502 and 0.0.
  auto component = [number](int shift) { return static_cast<double>((number >> shift) & 0xFF) / 255.0; };
  return platform::colour::Colour::srgb(component(16), component(8), component(0), 1.0);
}

}  // namespace sorvane::rendering
