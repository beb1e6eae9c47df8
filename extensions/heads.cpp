#include "extensions/heads.h"

#include "extensions/cmark_hooks.hpp"
#include "extensions/document_walk.hpp"
#include "extensions/heading_ids.hpp"
#include "extensions/heads_utils.h"
#include "extensions/html_render_helpers.h"

#include <cmark-gfm.h>
#include <cmark-gfm/node.h>
#include <cmark-gfm/parser.h>
#include <cmark-gfm/render.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The source text the parser collected for the heading. It is read with its
// length: an empty ATX heading leaves the buffer without a terminating NUL.
std::string_view heading_source(cmark_node *node) {
  if (node->content.ptr == nullptr || node->content.size <= 0) {
    return {};
  }
  return {reinterpret_cast<const char *>(node->content.ptr), static_cast<std::size_t>(node->content.size)};
}

void free_id(cmark_mem *mem, void *id) { mem->free(id); }

// The page's id for the heading rides on the node from the pass, which sees
// the headings in document order, to the renderer. It lives in the memory of
// the node's tree, and goes with it.
void keep_id(cmark_mem *mem, cmark_node *heading, const std::string &id) {
  auto *copy = static_cast<char *>(mem->calloc(id.size() + 1, 1));
  std::memcpy(copy, id.c_str(), id.size() + 1);
  cmark_node_set_user_data(heading, copy);
  cmark_node_set_user_data_free_func(heading, free_id);
}

// Takes over every heading, at any depth, and gives it the page's id for it.
class HeadingPass : public sorvane::extensions::DocumentPass {
 public:
  HeadingPass(cmark_syntax_extension *extension, cmark_mem *mem) : extension_(extension), mem_(mem) {}

  void visit(cmark_node *node) override {
    if (cmark_node_get_type(node) != CMARK_NODE_HEADING) return;
    cmark_node_set_syntax_extension(node, extension_);
    if (std::optional<std::string> anchor = sorvane::extensions::process_title_pcre2(heading_source(node))) {
      keep_id(mem_, node, ids_.claim(*anchor));
    }
  }

 private:
  cmark_syntax_extension *extension_;
  cmark_mem *mem_;
  sorvane::extensions::UniqueHeadingIds ids_;
};

// The tree's nodes come from the parser's allocator.
std::unique_ptr<sorvane::extensions::DocumentPass> make_pass(cmark_syntax_extension *extension, cmark_parser *parser,
                                                             cmark_node *) {
  return std::make_unique<HeadingPass>(extension, parser != nullptr ? parser->mem : cmark_get_default_mem_allocator());
}

// The id the pass gave the heading; a heading added to the tree after the pass
// gets the anchor of its text.
std::optional<std::string> heading_id(cmark_node *node) {
  if (const auto *id = static_cast<const char *>(cmark_node_get_user_data(node))) return std::string(id);
  return sorvane::extensions::process_title_pcre2(heading_source(node));
}

// One digit is enough, since Markdown heading levels run from 1 to 6: level 3 gives '0' + 3, the
// character "3".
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
  if (std::optional<std::string> anchor = heading_id(node)) {
    cmark_strbuf_puts(html, " id=\"");
    sorvane_html_escape(html, anchor->data(), static_cast<bufsize_t>(anchor->size()));
    cmark_strbuf_putc(html, '"');
  }
  cmark_strbuf_putc(html, '>');
}

}  // namespace

extern "C" cmark_syntax_extension *create_heads_extension(void) {
  cmark_syntax_extension *extension = cmark_syntax_extension_new("heads");
  sorvane::extensions::walks_document(extension, make_pass);
  cmark_syntax_extension_set_postprocess_func(extension,
                                              sorvane::extensions::cmark_hook<sorvane::extensions::walk_document>);
  cmark_syntax_extension_set_html_render_func(extension, sorvane::extensions::cmark_hook<html_render>);
  return extension;
}
