#include "extensions/heads.h"

#include "extensions/block_walk.hpp"
#include "extensions/cmark_hooks.hpp"
#include "extensions/heads_utils.h"
#include "extensions/html_render_helpers.h"
#include "extensions/text_consolidation.hpp"

#include <cmark-gfm.h>
#include <cmark-gfm/node.h>
#include <cmark-gfm/render.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

cmark_node *postprocess(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *root) {
  sorvane::extensions::merge_text_nodes(extension, parser, root);
  sorvane::extensions::for_each_block(root, [extension](cmark_node *node) {
    if (cmark_node_get_type(node) == CMARK_NODE_HEADING) cmark_node_set_syntax_extension(node, extension);
  });
  return root;
}

// The source text the parser collected for the heading. It is read with its
// length: an empty ATX heading leaves the buffer without a terminating NUL.
std::string_view heading_source(cmark_node *node) {
  if (node->content.ptr == nullptr || node->content.size <= 0) {
    return {};
  }
  return {reinterpret_cast<const char *>(node->content.ptr), static_cast<std::size_t>(node->content.size)};
}

void put_level(cmark_strbuf *html, int level) { cmark_strbuf_putc(html, '0' + level); }

void html_render(cmark_syntax_extension * /*extension*/, cmark_html_renderer *renderer, cmark_node *node,
                 cmark_event_type event, int /*options*/) {
  cmark_strbuf *html = renderer->html;
  const int level = cmark_node_get_heading_level(node);
  if (event != CMARK_EVENT_ENTER) {
    cmark_strbuf_puts(html, "</h");
    put_level(html, level);
    cmark_strbuf_puts(html, ">\n");
    return;
  }
  cmark_html_render_cr(html);
  cmark_strbuf_puts(html, "<h");
  put_level(html, level);
  if (std::optional<std::string> anchor = sorvane::extensions::process_title_pcre2(heading_source(node))) {
    cmark_strbuf_puts(html, " id=\"");
    sorvane_html_escape(html, anchor->data(), static_cast<bufsize_t>(anchor->size()));
    cmark_strbuf_putc(html, '"');
  }
  cmark_strbuf_putc(html, '>');
}

}  // namespace

extern "C" cmark_syntax_extension *create_heads_extension(void) {
  cmark_syntax_extension *extension = cmark_syntax_extension_new("heads");
  sorvane::extensions::merges_text_nodes(extension);
  cmark_syntax_extension_set_postprocess_func(extension, sorvane::extensions::cmark_hook<postprocess>);
  cmark_syntax_extension_set_html_render_func(extension, sorvane::extensions::cmark_hook<html_render>);
  return extension;
}
