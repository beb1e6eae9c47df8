/*
 * The HTML renderer of parsed documents. cmark_overrides.cpp publishes these
 * under cmark-gfm's own names (cmark_render_html, cmark_render_html_with_mem),
 * so every caller of the library's renderer gets this one.
 */
#pragma once

#include <cmark-gfm.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The HTML of the tree below root, allocated with the root's allocator; never
 * NULL (an empty text when the tree writes nothing). */
char *sorvane_render_html(cmark_node *root, int options, cmark_llist *extensions);
char *sorvane_render_html_with_mem(cmark_node *root, int options, cmark_llist *extensions, cmark_mem *mem);

#ifdef __cplusplus
}
#endif
