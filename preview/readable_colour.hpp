// Text colours that stay readable on the background they are drawn on, by
// the contrast rule of the web's accessibility guidelines (WCAG 2).
#pragma once

#include "platform/colour/colour.hpp"

namespace sorvane::preview {

// The least contrast for normal text.
inline constexpr double kReadableContrast = 4.5;

// From 1 (the same luminance) to 21 (black on white); alpha is not looked at.
double contrast_ratio(const platform::colour::RGBA &first, const platform::colour::RGBA &second);

// `text` itself when it reads on `background`; otherwise `text` mixed
// towards white on a dark background (black on a light one) just far enough
// to read, so that a link keeps its hue.
platform::colour::RGBA readable_on(const platform::colour::RGBA &text, const platform::colour::RGBA &background);

}  // namespace sorvane::preview
