#include "platform/colour/colour.hpp"

#include <algorithm>
#include <cmath>

namespace sorvane::platform::colour {

Colour Colour::srgb(double red, double green, double blue, double alpha) {
  return Colour(Space::srgb, RGBA{red, green, blue, alpha});
}

// A grey level is stored as the sRGB value it stands for: the same level on
// all three channels.
Colour Colour::grey(double white, double alpha) { return Colour(Space::grey, RGBA{white, white, white, alpha}); }

Colour Colour::pattern() { return Colour(Space::pattern, RGBA{}); }

std::optional<RGBA> Colour::in_srgb() const {
  if (space_ == Space::pattern) {
    return std::nullopt;
  }
  // The conversion lands inside the sRGB gamut, as the drawing code's own
  // conversion does, so every channel reads between 0 and 1.
  auto clamp = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); };
  return RGBA{clamp(components_.red), clamp(components_.green), clamp(components_.blue), clamp(components_.alpha)};
}

}  // namespace sorvane::platform::colour
