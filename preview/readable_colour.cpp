/*
 * Measures the contrast of two colours from their luminance and, where text falls short, searches
 * for the smallest mix with white or black that reads.
 */
#include "preview/readable_colour.hpp"

#include <algorithm>
#include <cmath>

namespace sorvane::preview {

using platform::colour::RGBA;

namespace {

// Undoes the sRGB transfer curve for a channel from 0 to 1: 0.5 gives about 0.214.
double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relative_luminance(const RGBA &colour) {
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// A share of 0 keeps the colour and 1 gives the grey level `towards`; alpha is untouched.
RGBA mixed(const RGBA &from, double towards, double share) {
  auto mix = [&](double channel) { return channel + (towards - channel) * share; };
  return RGBA{mix(from.red), mix(from.green), mix(from.blue), from.alpha};
}

}  // namespace

double contrast_ratio(const RGBA &first, const RGBA &second) {
  const double a = relative_luminance(first), b = relative_luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

RGBA readable_on(const RGBA &text, const RGBA &background) {
  if (contrast_ratio(text, background) >= kReadableContrast) return text;
  // White reaches at least 4.58 on any background darker than the middle,
  // black on any lighter one, so the search always ends readable.
  const double towards = relative_luminance(background) < 0.18 ? 1.0 : 0.0;
  // Throughout the search `low` fails the contrast and `high` meets it. Twenty halvings narrow the
  // gap to under a millionth, and returning `high` keeps the result on the readable side.
  double low = 0, high = 1;
  for (int step = 0; step < 20; ++step) {
    const double middle = (low + high) / 2;
    if (contrast_ratio(mixed(text, towards, middle), background) >= kReadableContrast) high = middle;
    else low = middle;
  }
  return mixed(text, towards, high);
}

}  // namespace sorvane::preview
