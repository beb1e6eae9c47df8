// The settings record of the "syntaxhighlight" extension, kept as the
// extension's private data.
#pragma once

#include <cmark-gfm-extension_api.h>

#include <cstdint>

namespace sorvane::extensions {

struct syntax_highlight_settings {
  char *theme_name;
  char *background_color;
  char *font_family;
  float font_size;
  int32_t line_number;
  int32_t tab_spaces;
  int32_t wrap_limit;
  uint32_t guess_language;
  char *magic_database;
  int32_t rendered_count;
};

// The extension's record, or nullptr when it has none.
syntax_highlight_settings *find_settings(cmark_syntax_extension *extension);
// The extension's record, attaching a zeroed one first when it has none.
syntax_highlight_settings *ensure_settings(cmark_syntax_extension *extension);

}  // namespace sorvane::extensions
