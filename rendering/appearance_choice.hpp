// Choosing between the light and the dark settings of a render.
#pragma once

#include "rendering/settings.hpp"

#include <string>

namespace sorvane::rendering {

// `light` and `dark` decide themselves; `undefined` follows the desktop, where
// a missing interface style counts as "Light" and any other text as dark.
bool usesLightSettings(Appearance appearance);

// The theme of whole-file code rendering: an empty setting stands for "acid"
// (light) or "zenburn" (dark).
std::string wholeFileCodeTheme(const Settings &settings, Appearance appearance);

}  // namespace sorvane::rendering
