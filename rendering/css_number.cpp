/*
 * Formats doubles with std::to_chars, which ignores the locale and reports a buffer that is too
 * small as an error; each function then falls back to a zero text.
 */
#include "rendering/css_number.hpp"

#include <charconv>
#include <system_error>

namespace sorvane::rendering {

std::string fixed_decimal(double value, int decimals) {
  // The largest double has 309 digits before the point, so sign, point and dozens of decimals
  // still fit.
  char text[400];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  return std::string(text, end);
}

std::string shortest_decimal(double value) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "0.0";
  std::string written(text, end);
  // Only digits and a minus sign means neither point nor exponent: "10" gets ".0", "1e+30" stays.
  if (written.find_first_not_of("-0123456789") == std::string::npos) {
    written += ".0";
  }
  return written;
}

}  // namespace sorvane::rendering
