// The bodies of the exported functions, under their exported names. The
// exported functions themselves (c_entries.cpp) run these inside the C
// boundary, so that nothing thrown here reaches a C caller.
#pragma once

#include "tintara/guessing.h"
#include "tintara/themes.h"
#include "tintara/tintara.h"

namespace sorvane::tintara::entries {

// Declares, in plain C types, the work behind the library's C interface, from generator settings
// and code formatting to themes and language guessing. Formatting has two forms that give the same
// result: one returns a string for the caller to free, the other lends it to a callback and frees
// it itself. Flags travel as int, and a status goes out through an int pointer or to the callback.
void highlight_init(const char *path);
int highlight_init_generator();
void highlight_release_generator();
char *highlight_get_current_font();
void highlight_set_current_font(const char *font, const char *size);
void highlight_set_current_font_size(const char *size);
char *highlight_get_current_font_size();
int highlight_get_print_line_numbers();
void highlight_set_print_line_numbers(int on);
void highlight_set_formatting_mode(int line_length, int tab_spaces);
char *get_highlight_version();
char *get_highlight_website();
char *get_highlight_email();
const char *get_lua_info();
bool endsWith(const char *text, const char *suffix);

// Returns the HTML with `*exit` 0, or null with `*exit` 1. `exit` may be null, and a null `code`
// or `language` counts as empty text. The caller releases the result with free().
char *highlight_format_string2(const char *code, const char *language, int *exit, int fragment);
// The HTML lives only until the callback returns, so a callback that needs it longer must copy it.
void highlight_format_string(const char *code, const char *language, void *context, HFormatStringCallback callback,
                             int fragment);
void highlight_prepare_fragments(const HFragment *fragments, size_t count);
char *highlight_kept_fragment(const char *code, const char *language);

int highlight_set_current_theme(const char *name_or_path);
const char *highlight_get_current_theme();
char *highlight_format_style2(int *exit, const char *background);
void highlight_format_style(void *context, HFormatStyleCallback callback, const char *background);

HTheme *highlight_get_theme2(const char *name_or_path, int *status, HThemeReleaseFunc *release);
int highlight_get_theme(const char *name_or_path, void *context, HThemeCallback callback);
int highlight_list_themes2(HThemeInfo ***list, int *count, HThemeInfoListReleaseFunc *release);
int highlight_list_themes(void *context, HThemeListCallback callback);
int highlight_save_theme(const char *path, const HTheme *theme);

char *magic_guess_language(const char *code, const char *magic_database);
char *magic_get_mime_by_file(const char *path, const char *magic_database);
char *magic_get_mime_by_buffer(const void *bytes, size_t length, const char *magic_database);
char *detector_guess_language(const char *code);
void initDetectorEngine();
char *guessWithDetector(TintaraByteView code);

}  // namespace sorvane::tintara::entries
