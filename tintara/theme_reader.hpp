// Shared steps of the theme reader and the theme list.
#pragma once

#include "tintara/theme_script.hpp"
#include "tintara/themes.h"

#include <string>

namespace sorvane::tintara {

// Sets `appearance` as "Categories" gives it ("light" 1, "dark" 2, the last
// of the two wins) and leaves it alone when the theme names neither.
bool read_appearance(ThemeScript &script, int32_t &appearance, std::string &error);

// The record of the theme file that the argument names, or NULL.
HTheme *read_theme(const std::string &name_or_path);

// The record of the theme file at the canonical path, run in the sandbox, or
// NULL with the reason in `error`; nothing is logged.
HTheme *evaluate_theme_file(const std::string &canonical, std::string &error);

}  // namespace sorvane::tintara
