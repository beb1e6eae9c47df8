// Colours to and from the hexadecimal notation of CSS.
#pragma once

#include "platform/colour/colour.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::rendering {

// "#RRGGBB" with upper-case digits, alpha left out; none when the colour has
// no sRGB value (a pattern).
std::optional<std::string> css(const platform::colour::Colour &colour);

// Three or six hexadecimal digits after an optional "#". Text that holds no
// number reads as black; only a missing text gives none.
std::optional<platform::colour::Colour> colour_from_css(std::optional<std::string_view> text);

}  // namespace sorvane::rendering
