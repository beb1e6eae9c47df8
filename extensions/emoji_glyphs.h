/*
 * Glyphs rebuilt from an emoji's picture address instead of read from the
 * table, and the text replacement that stands beside the emoji extension.
 * The renderers read the table's glyphs directly; these serve other callers.
 */
#pragma once

#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The code points named by the shortcode's picture address, as a heap wide
 * text that the caller frees; NULL for NULL or an unknown shortcode. */
wchar_t *get_w_emoji(const char *shortcode);

/* The same code points as a heap UTF-8 text that the caller frees. */
char *get_emoji(const char *shortcode);

/* A heap copy of text with every occurrence of pattern replaced (a NULL
 * replacement counts as empty); NULL for a NULL text or an empty pattern. */
char *str_replace(const char *text, const char *pattern, const char *replacement);

#ifdef __cplusplus
}
#endif
