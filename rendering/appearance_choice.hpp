// Choosing between the light and the dark settings of a render.
#pragma once

#include "rendering/settings.hpp"

#include <string>

namespace sorvane::rendering {

// `light` and `dark` decide themselves; `undefined` follows the desktop, where
// a missing interface style counts as "Light" and any other text as dark.
bool uses_light_settings(Appearance appearance);

// The code theme setting of the light or dark settings, empty when none is
// chosen: Markdown pages then take their code colours from the document style.
const std::string &code_theme_setting(const Settings &settings, bool light);
const std::string &code_background_setting(const Settings &settings, bool light);

// The theme of whole-file code rendering: an empty setting stands for "acid"
// (light) or "zenburn" (dark), as the page has no document style there.
std::string whole_file_code_theme(const Settings &settings, Appearance appearance);

// Whether rendering with the light settings and with the dark ones can give
// different pages. When not, a caller that would have to ask the desktop for
// its appearance can pass either: asking loads the GIO stack, which costs more
// than a whole plain page.
bool pages_differ_by_appearance(const Settings &settings);

}  // namespace sorvane::rendering
