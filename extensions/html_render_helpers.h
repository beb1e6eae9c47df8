/*
 * Small writers shared by the renderer and the HTML render hooks of the
 * extensions. cmark-gfm keeps its own copies private, so the extensions of this
 * system use these.
 */
#pragma once

#include <cmark-gfm/render.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Appends a line feed unless the output is empty or already ends with one. */
void cmark_html_render_cr(cmark_strbuf *html);

/* With CMARK_OPT_SOURCEPOS, appends the data-sourcepos attribute of the node. */
void cmark_html_render_sourcepos(cmark_node *node, cmark_strbuf *html, int options);

/* HTML escaping of text: & < > and the double quote; apostrophe and slash stay. */
void sorvane_html_escape(cmark_strbuf *html, const char *text, bufsize_t length);

#ifdef __cplusplus
}
#endif
