/*
 * libtintara: code to highlighted HTML through the highlighting engine.
 *
 * One process-wide generator holds every rendering setting (theme, font, line
 * numbers, wrapping, tabs); one data directory holds the search list of data
 * folders and the file-type mapping. No locks: calls must not overlap.
 *
 * Returned `char *` texts are allocated with malloc and freed by the caller with
 * free, except where noted. Status values: 0 success, 1 failure.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>

#include "tintara/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copied into the generator's inline-style setting by every
 * highlight_init_generator; false gives class-based styles. */
TINTARA_EXPORT extern bool inlineCSS;
/* Whether the last highlight_init_generator turned reformatting on (it never does). */
TINTARA_EXPORT extern bool formattingEnabled;

/* --- Library state and generator settings --- */

/* Adds the resolved data folder to the search list (once) and reads the
 * file-type mapping "filetypes.conf" of the search list.
 *
 * The folder to pass is the application's own highlighting data folder, the
 * one in the installed application folder that `pkg-config
 * --variable=highlightdatadir tintara` names: its filetypes.conf maps the
 * names that documents write on code fences ("rust", "golang", ...) to the
 * engine's language definitions. With the engine's own folder
 * (/usr/share/highlight) such names find no definition and the code stays
 * plain. */
TINTARA_EXPORT void highlight_init(const char *path);

/* Replaces the generator by a new one with the fixed settings. 0, or 1 when
 * the set-up failed. */
TINTARA_EXPORT int highlight_init_generator(void);
TINTARA_EXPORT void highlight_release_generator(void);

/* Getters answer NULL (0) and setters do nothing without a generator. */
TINTARA_EXPORT char *highlight_get_current_font(void);
TINTARA_EXPORT void highlight_set_current_font(const char *font, const char *size);
TINTARA_EXPORT void highlight_set_current_font_size(const char *size);
TINTARA_EXPORT char *highlight_get_current_font_size(void);
TINTARA_EXPORT int highlight_get_print_line_numbers(void);
TINTARA_EXPORT void highlight_set_print_line_numbers(int on);
/* Wrapping at line_length (less the line-number width when line numbers are
 * on) and tabs replaced by tab_spaces blanks. Call after the line numbers. */
TINTARA_EXPORT void highlight_set_formatting_mode(int line_length, int tab_spaces);

TINTARA_EXPORT char *get_highlight_version(void);
TINTARA_EXPORT char *get_highlight_website(void);
TINTARA_EXPORT char *get_highlight_email(void);
/* Static banner of the linked Lua release; not to be freed. */
TINTARA_EXPORT const char *get_lua_info(void);

/* True when text ends with suffix (an empty suffix always matches). */
TINTARA_EXPORT bool endsWith(const char *text, const char *suffix);

/* --- Code formatting --- */

typedef void (*HFormatStringCallback)(void *context, const char *html, int status);

/* Highlights code for a free-text language name. fragment non-zero: only the
 * coloured lines; 0: a complete HTML document. NULL with *exit = 1 on failure;
 * the HTML with *exit = 1 when the engine's syntax tests failed.
 * Engine time: the engine gets 10 s for the code; code it took too long for
 * fails at once for the rest of the generator's life. One generator (from one
 * highlight_init_generator to the next: a document) spends at most 30 s in the
 * engine, formatting and highlight_prepare_fragments together; after that every
 * call fails, and the first one says so. Make a new generator per document. */
TINTARA_EXPORT char *highlight_format_string2(const char *code, const char *language, int *exit, int fragment);
/* The same, handing the result to callback, which must copy what it keeps. */
TINTARA_EXPORT void highlight_format_string(const char *code, const char *language, void *context,
                                            HFormatStringCallback callback, int fragment);

/* --- Fragments coloured ahead --- */

typedef struct HFragment {
  const char *code;
  const char *language;
} HFragment;

/* Colours the fragments as highlight_format_string2 would with fragment 1 under
 * the generator's current settings, in one engine run per language definition
 * (a run per fragment for definitions that carry state from one file into the
 * next), the runs side by side, and keeps them, each under the texts it was
 * made with: its definition file's as read here and, for nested sections, those
 * of the definitions loaded beside it (the engine is given those very texts).
 * Fragments of definitions that load other files are not kept. A run that
 * fails keeps nothing: its fragments are left to highlight_format_string2.
 * Each fragment gets the engine's time limit, as in highlight_format_string2:
 * one the engine does not finish in time is refused (its formatting call fails
 * at once, with the message) and the run goes on with the next. Does nothing
 * when the environment variable SORVANE_HIGHLIGHT_BATCH is "0" (read once, at
 * the first call). */
TINTARA_EXPORT void highlight_prepare_fragments(const HFragment *fragments, size_t count);
/* The kept fragment of code for language, made under the generator's current
 * settings with the text that the definition file the language resolves to
 * holds now; to be freed with free. NULL when none is kept: the caller then
 * formats the code with highlight_format_string2. */
TINTARA_EXPORT char *highlight_kept_fragment(const char *code, const char *language);

/* --- Current theme and theme style sheet --- */

typedef void (*HFormatStyleCallback)(void *context, const char *style, int status);

/* A theme name (looked up in the "themes" folders of the search list) or, when
 * the text contains "/", the path of a theme file. 0, or 1 on failure. */
TINTARA_EXPORT int highlight_set_current_theme(const char *name_or_path);
/* Path of the current theme, borrowed: valid until the theme or the generator
 * changes. The empty text on a new generator, NULL without a generator. */
TINTARA_EXPORT const char *highlight_get_current_theme(void);

/* Style sheet of the current theme. A non-NULL background replaces the theme's
 * background colours ("" removes them). */
TINTARA_EXPORT char *highlight_format_style2(int *exit, const char *background);
TINTARA_EXPORT void highlight_format_style(void *context, HFormatStyleCallback callback, const char *background);

/* --- The library's folder --- */

/* The library keeps the files it hands the engine in a folder of its own for
 * the process (in $XDG_RUNTIME_DIR when that is private to the user, else in
 * $TMPDIR or /tmp) and removes it when the process exits. It installs no signal
 * handler: a host that wants the folder gone when a signal ends it calls this
 * from its own handler. Async-signal-safe; removes nothing in a forked child
 * that has not used the library itself. A later process removes what a process
 * killed without a chance to call it (SIGKILL) left behind. */
TINTARA_EXPORT void highlight_remove_process_folder(void);

#ifdef __cplusplus
}
#endif
