/*
 * The "emoji" parser extension: a shortcode between two colons becomes its
 * emoji from the emoji table, as glyphs (the initial mode) or as a picture.
 */
#pragma once

#include <cmark-gfm-extension_api.h>

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

cmark_syntax_extension *create_emoji_extension(void);

/* true: shortcodes become glyph text; false: pictures. The mode stays for
 * every later parse until the next call. */
void cmark_syntax_extension_emoji_set_use_characters(cmark_syntax_extension *extension, bool use_characters);
/* The stored mode; glyph mode when nothing is stored. */
bool cmark_syntax_extension_emoji_get_use_characters(cmark_syntax_extension *extension);

#ifdef __cplusplus
}
#endif
