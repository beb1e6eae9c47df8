// Choosing between the light and the dark settings of a render.
#pragma once

#include "rendering/settings.hpp"

#include <string>

namespace sorvane::rendering {

// `light` and `dark` decide themselves; `undefined` follows the desktop, where
// a missing interface style counts as "Light" and any other text as dark.
bool usesLightSettings(Appearance appearance);

// The code theme of the light or dark settings: an empty setting stands for
// "acid" (light) or "zenburn" (dark), so that code is coloured, and its style
// sheet is on the page, before the user has chosen a theme.
std::string codeTheme(const Settings &settings, bool light);
std::string codeTheme(const Settings &settings, Appearance appearance);

}  // namespace sorvane::rendering
