// The current theme and the theme's style sheet.
#include "tintara/generator.hpp"
#include "tintara/tintara.h"

#include <cstdlib>

extern "C" int highlight_set_current_theme(const char *name_or_path) {
  (void)name_or_path;
  return 1;
}

extern "C" const char *highlight_get_current_theme(void) {
  return tintara::generator() ? tintara::generator()->theme_name.c_str() : nullptr;
}

extern "C" char *highlight_format_style2(int *exit, const char *background) {
  (void)background;
  if (exit != nullptr) *exit = 1;
  return nullptr;
}

extern "C" void highlight_format_style(void *context, HFormatStyleCallback callback, const char *background) {
  int status = 0;
  char *style = highlight_format_style2(&status, background);
  if (callback != nullptr) callback(context, style, status);
  std::free(style);
}
