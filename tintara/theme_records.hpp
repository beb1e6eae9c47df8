// Making and releasing theme records inside the library. Callers outside reach
// the release functions only through the out-parameters of the theme calls.
#pragma once

#include "tintara/themes.h"

#include <array>
#include <cstddef>

namespace sorvane::tintara {

HTheme *allocate_theme();
HThemeInfo *allocate_theme_info();
void release_theme(HTheme *theme);
void release_theme_info(HThemeInfo *info);
void release_theme_info_list(HThemeInfo **list, int count);
void release_theme_property(HThemeProperty *property);

// The twelve style keys of a theme file with the record field each one fills,
// in the one order that reader, writer and release all walk.
struct ThemeStyleField {
  const char *key;
  HThemeProperty *HTheme::*field;
};
inline constexpr std::array<ThemeStyleField, 12> kThemeStyleFields{{
    {"Default", &HTheme::default_style},
    {"Canvas", &HTheme::canvas},
    {"Number", &HTheme::number},
    {"String", &HTheme::string},
    {"Escape", &HTheme::escape},
    {"PreProcessor", &HTheme::pre_processor},
    {"StringPreProc", &HTheme::string_pre_proc},
    {"BlockComment", &HTheme::block_comment},
    {"LineComment", &HTheme::line_comment},
    {"LineNum", &HTheme::line_num},
    {"Operator", &HTheme::operator_style},
    {"Interpolation", &HTheme::interpolation},
}};

}  // namespace sorvane::tintara
