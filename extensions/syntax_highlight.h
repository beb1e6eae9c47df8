/*
 * The "syntaxhighlight" parser extension: code blocks coloured by libtintara.
 * The settings setters and getters take the registered extension; a setter
 * creates the settings record when the extension has none, and a text setter
 * keeps its own copy. Text getters return the record's own text (valid until
 * that field is set again), not a copy.
 */
#pragma once

#include <cmark-gfm-extension_api.h>

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

cmark_syntax_extension *create_syntaxhighlight_extension(void);

void cmark_syntax_extension_highlight_set_theme_name(cmark_syntax_extension *extension, const char *name);
const char *cmark_syntax_extension_highlight_get_theme_name(cmark_syntax_extension *extension);

/* NULL keeps the theme's own background in the style sheet. */
void cmark_syntax_extension_highlight_set_background_color(cmark_syntax_extension *extension, const char *color);
const char *cmark_syntax_extension_highlight_get_background_color(cmark_syntax_extension *extension);

/* A negative size (or not a number) keeps the stored size. */
void cmark_syntax_extension_highlight_set_font_family(cmark_syntax_extension *extension, const char *family,
                                                      float size);
const char *cmark_syntax_extension_highlight_get_font_family(cmark_syntax_extension *extension);
void cmark_syntax_extension_highlight_set_font_size(cmark_syntax_extension *extension, float size);
float cmark_syntax_extension_highlight_get_font_size(cmark_syntax_extension *extension);

void cmark_syntax_extension_highlight_set_line_number(cmark_syntax_extension *extension, int on);
int cmark_syntax_extension_highlight_get_line_number(cmark_syntax_extension *extension);

void cmark_syntax_extension_highlight_set_tab_spaces(cmark_syntax_extension *extension, int spaces);
int cmark_syntax_extension_highlight_get_tab_spaces(cmark_syntax_extension *extension);

/* 0 or less: no wrapping. */
void cmark_syntax_extension_highlight_set_wrap_limit(cmark_syntax_extension *extension, int column);
int cmark_syntax_extension_highlight_get_wrap_limit(cmark_syntax_extension *extension);

/* Language of a code block without info string: 0 none, 1 by the file-magic
 * description, 2 by the language detector; other values act as 0. */
void cmark_syntax_extension_highlight_set_guess_language(cmark_syntax_extension *extension, unsigned int mode);
unsigned int cmark_syntax_extension_highlight_get_guess_language(cmark_syntax_extension *extension);

/* Compiled magic database used by guess mode 1; NULL lets libmagic choose. */
void cmark_syntax_extension_highlight_set_magic_file(cmark_syntax_extension *extension, const char *path);
const char *cmark_syntax_extension_highlight_get_magic_file(cmark_syntax_extension *extension);

/* Code blocks rendered since the last parse with the extension attached. */
void cmark_syntax_extension_highlight_set_rendered_count(cmark_syntax_extension *extension, int count);
int cmark_syntax_extension_highlight_get_rendered_count(cmark_syntax_extension *extension);
void cmark_syntax_extension_highlight_increment_rendered_count(cmark_syntax_extension *extension, int amount);

/* Style sheet of the extension's theme ("acid" when it cannot be loaded), to be
 * freed with free, or NULL. Changes libtintara's current theme. */
char *cmark_syntax_extension_get_style(cmark_syntax_extension *extension);

/* Keeps a code block of a document that a later render will show: it is
 * coloured together with the code blocks of the next document parsed with the
 * extension, so that a run over many documents colours all their blocks in
 * few engine runs. */
void cmark_syntax_extension_highlight_pool_code_block(cmark_syntax_extension *extension, const char *info,
                                                      const char *code);

/* Makes path libtintara's highlighting data directory. */
void cmark_syntax_highlight_init(const char *path);

/* The whole code coloured with the theme ("acid" when it cannot be loaded);
 * the caller has prepared libtintara's generator, formatting mode and font.
 * To be freed with free, or NULL. */
char *colorizeCode(const char *code, const char *language, const char *theme, bool fragment, bool lineNumbers);

#ifdef __cplusplus
}
#endif
