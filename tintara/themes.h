/*
 * Theme records of libtintara and the exported functions that read, list and
 * write theme files.
 *
 * Every text, style, keyword array, list entry and list array is a separate
 * block from the system allocator. A record is freed only through the release
 * function that the call which made it handed back, and that function is
 * stored before anything else happens, so it is valid even after a failure.
 */
#pragma once

#include <stdint.h>

#include "tintara/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One style. color is the theme's colour text when it is "#rgb", "#rrggbb"
 * or a CSS colour name, NULL when the theme gives none or anything else (the
 * text goes into style sheets as it is). The flags are tri-state: negative
 * absent, 0 false, else true. */
typedef struct HThemeProperty {
  char *color;
  int32_t bold;
  int32_t italic;
  int32_t underline;
} HThemeProperty;

/* One theme file. The twelve style fields keep this order everywhere. */
typedef struct HTheme {
  char *name;
  char *desc;
  char *path;
  int32_t appearance; /* 0 none, 1 light, 2 dark */
  int32_t standard;
  int32_t base16;

  HThemeProperty *default_style;
  HThemeProperty *canvas;
  HThemeProperty *number;
  HThemeProperty *string;
  HThemeProperty *escape;
  HThemeProperty *pre_processor;
  HThemeProperty *string_pre_proc;
  HThemeProperty *block_comment;
  HThemeProperty *line_comment;
  HThemeProperty *line_num;
  HThemeProperty *operator_style;
  HThemeProperty *interpolation;

  int32_t keywords_count;
  HThemeProperty **keywords;
} HTheme;

/* One entry of the theme list; base16 stands before appearance here. */
typedef struct HThemeInfo {
  char *name;
  char *desc;
  char *path;
  int32_t base16;
  int32_t appearance;
} HThemeInfo;

typedef void (*HThemeReleaseFunc)(HTheme *theme);
typedef void (*HThemeInfoListReleaseFunc)(HThemeInfo **list, int count);
typedef void (*HThemeCallback)(void *context, HTheme *theme, int status);
typedef void (*HThemeListCallback)(void *context, HThemeInfo **list, int count, int status);

/* Reads one theme, by name (looked up in the themes folders) or by path (an
 * argument holding "/"). Status 0 with the record, or 1 with NULL. */
TINTARA_EXPORT HTheme *highlight_get_theme2(const char *name_or_path, int *status, HThemeReleaseFunc *release);
TINTARA_EXPORT int highlight_get_theme(const char *name_or_path, void *context, HThemeCallback callback);

/* Lists every theme file of the themes folder and its subfolders, in byte
 * order of their paths. */
TINTARA_EXPORT int highlight_list_themes2(HThemeInfo ***list, int *count, HThemeInfoListReleaseFunc *release);
TINTARA_EXPORT int highlight_list_themes(void *context, HThemeListCallback callback);

/* Writes the theme as a theme file: 0 written, 1 the file could not be
 * written. The record is only read. */
TINTARA_EXPORT int highlight_save_theme(const char *path, const HTheme *theme);

#ifdef __cplusplus
}
#endif
