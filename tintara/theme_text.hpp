// A theme record as the text of a theme file: tables of plain values, no code.
#pragma once

#include "tintara/themes.h"

#include <string>

namespace sorvane::tintara {

enum class ThemeText {
  // The writer's whole layout, every part present.
  complete,
  // Only what the record read from its file: without a description or a
  // keyword list when the file had none, so that the engine judges the text
  // as it judged the file.
  as_read,
};

std::string theme_file_text(const HTheme &theme, ThemeText form);

}  // namespace sorvane::tintara
