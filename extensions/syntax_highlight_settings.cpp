/*
 * Stores the highlighting options in one record per extension, attached as the extension's private
 * data, and exposes them through C setters and getters. Getters go through read_field, which never
 * creates a record; setters attach a zeroed one first when none exists. Text fields are copies
 * owned by the record, while the record itself comes from cmark's default allocator, so the
 * release function registered with it has to free the two kinds separately. Calls with a null
 * extension change nothing and read as zero or NULL.
 */
#include "extensions/syntax_highlight.h"
#include "extensions/syntax_highlight_settings.hpp"

#include <cstdlib>
#include <cstring>

namespace sorvane::extensions {
namespace {

// Registered by ensure_settings as the free function of the private data, which cmark calls when
// it frees the extension.
void syntax_highlight_settings_release(cmark_mem *mem, void *data) {
  auto *settings = static_cast<syntax_highlight_settings *>(data);
  if (settings == nullptr) {
    return;
  }
  // The texts come from strdup and go to std::free, whichever allocator holds the record. A new
  // text field needs its own line here, or it leaks; fields never set are NULL, which free
  // accepts.
  std::free(settings->theme_name);
  std::free(settings->background_color);
  std::free(settings->font_family);
  std::free(settings->magic_database);
  (mem != nullptr ? mem : cmark_get_default_mem_allocator())->free(settings);
}

// The copy is made before the old text is freed, so that a getter's own
// pointer can be handed back in.
void replace_text(char *&field, const char *value) {
  // A NULL value clears the field.
  char *copy = value != nullptr ? strdup(value) : nullptr;
  std::free(field);
  field = copy;
}

// The member pointer selects the field and fixes T, so a missing record reads as that type's zero:
// 0, 0.0 or a null pointer.
template <typename T>
T read_field(cmark_syntax_extension *extension, T syntax_highlight_settings::*field) {
  const syntax_highlight_settings *settings = find_settings(extension);
  return settings != nullptr ? settings->*field : T{};
}

// T is deduced from both the field and the value, so the two types must match exactly. Callers
// therefore brace-convert to int32_t or uint32_t, and the braces reject a narrowing conversion at
// compile time.
template <typename T>
void write_field(cmark_syntax_extension *extension, T syntax_highlight_settings::*field, T value) {
  if (syntax_highlight_settings *settings = ensure_settings(extension)) {
    settings->*field = value;
  }
}

// Text cannot go through write_field: plain assignment would leak the old copy and keep the
// caller's pointer.
void write_text(cmark_syntax_extension *extension, char *syntax_highlight_settings::*field, const char *value) {
  if (syntax_highlight_settings *settings = ensure_settings(extension)) {
    replace_text(settings->*field, value);
  }
}

}  // namespace

// The cast relies on the private data being a syntax_highlight_settings, as attached by
// ensure_settings.
syntax_highlight_settings *find_settings(cmark_syntax_extension *extension) {
  if (extension == nullptr) {
    return nullptr;
  }
  return static_cast<syntax_highlight_settings *>(cmark_syntax_extension_get_private(extension));
}

// Later calls return the record already attached, so stored values survive.
syntax_highlight_settings *ensure_settings(cmark_syntax_extension *extension) {
  if (extension == nullptr) {
    return nullptr;
  }
  if (syntax_highlight_settings *settings = find_settings(extension)) {
    return settings;
  }
  // The zeroing matters: replace_text frees whatever a text field holds, so a fresh field must be
  // NULL. cmark's default allocator aborts when memory runs out instead of returning NULL.
  cmark_mem *mem = cmark_get_default_mem_allocator();
  auto *settings = static_cast<syntax_highlight_settings *>(mem->calloc(1, sizeof(syntax_highlight_settings)));
  cmark_syntax_extension_set_private(extension, settings, syntax_highlight_settings_release);
  return settings;
}

}  // namespace sorvane::extensions

using sorvane::extensions::ensure_settings;
using sorvane::extensions::read_field;
using sorvane::extensions::syntax_highlight_settings;
using sorvane::extensions::write_field;
using sorvane::extensions::write_text;

extern "C" {

// After NULL or an unknown name, rendering uses the fallback theme.
void cmark_syntax_extension_highlight_set_theme_name(cmark_syntax_extension *extension, const char *name) {
  write_text(extension, &syntax_highlight_settings::theme_name, name);
}
const char *cmark_syntax_extension_highlight_get_theme_name(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::theme_name);
}

void cmark_syntax_extension_highlight_set_background_color(cmark_syntax_extension *extension, const char *color) {
  write_text(extension, &syntax_highlight_settings::background_color, color);
}
const char *cmark_syntax_extension_highlight_get_background_color(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::background_color);
}

// The family is stored even when the size is refused: a size of -1 changes the family and leaves a
// stored 12 at 12. A size of 0 is accepted.
void cmark_syntax_extension_highlight_set_font_family(cmark_syntax_extension *extension, const char *family,
                                                      float size) {
  write_text(extension, &syntax_highlight_settings::font_family, family);
  if (size >= 0) {  // false for a negative size and for NaN
    write_field(extension, &syntax_highlight_settings::font_size, size);
  }
}
const char *cmark_syntax_extension_highlight_get_font_family(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::font_family);
}
void cmark_syntax_extension_highlight_set_font_size(cmark_syntax_extension *extension, float size) {
  write_field(extension, &syntax_highlight_settings::font_size, size);
}
// Reads 0 until a size has been stored.
float cmark_syntax_extension_highlight_get_font_size(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::font_size);
}

// The number is kept as given, not reduced to 0 or 1, and reaches libtintara in the next
// postprocess.
void cmark_syntax_extension_highlight_set_line_number(cmark_syntax_extension *extension, int on) {
  write_field(extension, &syntax_highlight_settings::line_number, int32_t{on});
}
int cmark_syntax_extension_highlight_get_line_number(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::line_number);
}

void cmark_syntax_extension_highlight_set_tab_spaces(cmark_syntax_extension *extension, int spaces) {
  write_field(extension, &syntax_highlight_settings::tab_spaces, int32_t{spaces});
}
int cmark_syntax_extension_highlight_get_tab_spaces(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::tab_spaces);
}

// Takes effect with the next document, when postprocess passes it on together with the tab width.
void cmark_syntax_extension_highlight_set_wrap_limit(cmark_syntax_extension *extension, int column) {
  write_field(extension, &syntax_highlight_settings::wrap_limit, int32_t{column});
}
int cmark_syntax_extension_highlight_get_wrap_limit(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::wrap_limit);
}

// Any value is stored unchecked and read back unchanged.
void cmark_syntax_extension_highlight_set_guess_language(cmark_syntax_extension *extension, unsigned int mode) {
  write_field(extension, &syntax_highlight_settings::guess_language, uint32_t{mode});
}
unsigned int cmark_syntax_extension_highlight_get_guess_language(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::guess_language);
}

void cmark_syntax_extension_highlight_set_magic_file(cmark_syntax_extension *extension, const char *path) {
  write_text(extension, &syntax_highlight_settings::magic_database, path);
}
const char *cmark_syntax_extension_highlight_get_magic_file(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::magic_database);
}

// A count set here lasts until the next postprocess puts it back to 0.
void cmark_syntax_extension_highlight_set_rendered_count(cmark_syntax_extension *extension, int count) {
  write_field(extension, &syntax_highlight_settings::rendered_count, int32_t{count});
}
int cmark_syntax_extension_highlight_get_rendered_count(cmark_syntax_extension *extension) {
  return read_field(extension, &syntax_highlight_settings::rendered_count);
}
// Adds to the stored count, starting from 0 on a new record; a negative amount lowers it.
void cmark_syntax_extension_highlight_increment_rendered_count(cmark_syntax_extension *extension, int amount) {
  if (syntax_highlight_settings *settings = ensure_settings(extension)) {
    settings->rendered_count += amount;
  }
}

}  // extern "C"
