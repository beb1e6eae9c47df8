/*
 * Appends pieces of HTML to a caller's cmark-gfm string buffer: a line feed where one is needed, a
 * source position attribute, and escaped text.
 */
#include "extensions/html_render_helpers.h"

#include <cmark-gfm/houdini.h>

#include <cstdio>

extern "C" void cmark_html_render_cr(cmark_strbuf *html) {
  if (html->size > 0 && html->ptr[html->size - 1] != '\n') {
    cmark_strbuf_putc(html, '\n');
  }
}

extern "C" void cmark_html_render_sourcepos(cmark_node *node, cmark_strbuf *html, int options) {
  if ((options & CMARK_OPT_SOURCEPOS) == 0) {
    return;
  }
  // Four ints of at most 11 characters and 21 fixed characters come to 65, so 100 bytes hold any
  // position.
  char attribute[100];
  std::snprintf(attribute, sizeof attribute, " data-sourcepos=\"%d:%d-%d:%d\"", cmark_node_get_start_line(node),
                cmark_node_get_start_column(node), cmark_node_get_end_line(node), cmark_node_get_end_column(node));
  cmark_strbuf_puts(html, attribute);
}

extern "C" void sorvane_html_escape(cmark_strbuf *html, const char *text, bufsize_t length) {
  // Non-secure mode: the secure one also escapes ' and /, which the pages must keep.
  houdini_escape_html0(html, reinterpret_cast<const uint8_t *>(text), length, 0);
}
