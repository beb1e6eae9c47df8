/*
 * The "heads" parser extension: every heading gets an id attribute made from
 * its source text (see heads_utils.h), so that pages can link to sections.
 */
#pragma once

#include <cmark-gfm-extension_api.h>

#ifdef __cplusplus
extern "C" {
#endif

cmark_syntax_extension *create_heads_extension(void);

#ifdef __cplusplus
}
#endif
