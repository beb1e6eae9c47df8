// Code formatting: a code fragment and a free-text language name to HTML.
#include "tintara/generator.hpp"
#include "tintara/tintara.h"

#include <cstdlib>

extern "C" char *highlight_format_string2(const char *code, const char *language, int *exit, int fragment) {
  (void)code;
  (void)language;
  (void)fragment;
  if (exit != nullptr) *exit = 1;
  return nullptr;
}

extern "C" void highlight_format_string(const char *code, const char *language, void *context,
                                        HFormatStringCallback callback, int fragment) {
  int status = 0;
  char *html = highlight_format_string2(code, language, &status, fragment);
  if (callback != nullptr) callback(context, html, status);
  std::free(html);
}
