// The colours a theme may give: its colour texts go into the page's style
// sheet as they are, so only a text that is a colour and nothing more may.
#pragma once

#include <string_view>

namespace sorvane::tintara {

// "#rgb" or "#rrggbb" (hexadecimal digits of either case), or one of CSS's
// named colours in any case. The engine's own themes write "#rrggbb" only.
bool is_theme_colour(std::string_view text);

}  // namespace sorvane::tintara
