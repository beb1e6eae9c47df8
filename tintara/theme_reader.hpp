// Shared steps of the theme reader and the theme list.
#pragma once

#include "tintara/theme_script.hpp"
#include "tintara/themes.h"

#include <string>

namespace tintara {

// The appearance that "Categories" gives ("light" 1, "dark" 2, the last of
// the two wins), starting from `appearance`.
int32_t read_appearance(ThemeScript &script, int32_t appearance);

// The record of the theme file that the argument names, or NULL.
HTheme *read_theme(const std::string &name_or_path);

}  // namespace tintara
