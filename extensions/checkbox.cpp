/*
 * Turns a box that opens a list item's paragraph into an inline node, and that node into an HTML
 * input. The creation function takes a node type from the library and hands over the hooks; the
 * parser then calls the match hook at a blank or an "x", and the renderer calls the HTML hook for
 * the nodes made. Each node carries a small record, which the accessors read and the free hook
 * releases.
 */
#include "extensions/checkbox.h"

#include "extensions/cmark_hooks.hpp"

#include <cmark-gfm.h>
#include <cmark-gfm/chunk.h>
#include <cmark-gfm/node.h>
#include <cmark-gfm/parser.h>
#include <cmark-gfm/render.h>

#include <cstdint>
#include <initializer_list>

cmark_node_type CMARK_NODE_CHECKBOX;

namespace {

struct checkbox_record {
  int32_t checked;
  int32_t location;
  int32_t length;
};

bool is_checkbox(cmark_node *node) { return node != nullptr && cmark_node_get_type(node) == CMARK_NODE_CHECKBOX; }

// Each read of the opaque pointer goes through this type check, since other node types may keep
// something else there.
checkbox_record *record_of(cmark_node *node) {
  return is_checkbox(node) ? static_cast<checkbox_record *>(node->as.opaque) : nullptr;
}

// The offset is that of the character between the brackets, so 1 means that the "[" is the first
// byte of the paragraph. The middle byte is left to the caller, which has already checked it.
bool opens_box(const cmark_chunk *subject, int offset) {
  return offset == 1 && subject->len >= 3 && subject->data[0] == '[' && subject->data[2] == ']';
}

cmark_node *match(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *parent,
                  unsigned char character, cmark_inline_parser *inline_parser) {
  // The paragraph must be a direct child of the item: one inside a block quote in the item has the
  // quote as its parent and is refused.
  cmark_node *container = cmark_node_parent(parent);
  if (container == nullptr || cmark_node_get_type(container) != CMARK_NODE_ITEM) {
    return nullptr;
  }
  if (character != ' ' && character != 'x' && character != 'X') {
    return nullptr;
  }
  if (!opens_box(cmark_inline_parser_get_chunk(inline_parser), cmark_inline_parser_get_offset(inline_parser))) {
    return nullptr;
  }
  cmark_node *node = cmark_node_new_with_mem(CMARK_NODE_CHECKBOX, parser->mem);
  // The record comes zeroed from the parser's allocator, so the location stays 0.
  auto *record = static_cast<checkbox_record *>(parser->mem->calloc(1, sizeof(checkbox_record)));
  record->checked = character == ' ' ? 0 : 1;
  record->length = 3;
  node->as.opaque = record;
  // Parsing resumes after the "]": for "[x] done" at offset 3, with " done" still to read.
  cmark_inline_parser_set_offset(inline_parser, 3);
  // The "[" was already written out as text before the box was recognised.
  cmark_node_unput(parent, 1);
  // The library finds the rendering and free hooks through the node's extension.
  cmark_node_set_syntax_extension(node, extension);
  return node;
}

void html_render(cmark_syntax_extension * /*extension*/, cmark_html_renderer *renderer, cmark_node *node,
                 cmark_event_type event, int /*options*/) {
  const int checked = cmark_node_get_checkbox_checked(node);
  // Written on entry only, so that leaving the node adds no second input.
  if (checked < 0 || event != CMARK_EVENT_ENTER) {
    return;
  }
  cmark_strbuf_puts(renderer->html, "<input type=\"checkbox\" ");
  if (checked == 1) {
    cmark_strbuf_puts(renderer->html, "checked ");
  }
  cmark_strbuf_puts(renderer->html, "/>");
}

const char *get_type_string(cmark_syntax_extension * /*extension*/, cmark_node *node) {
  return is_checkbox(node) ? "checkbox" : "<unknown>";
}

int can_contain(cmark_syntax_extension * /*extension*/, cmark_node *node, cmark_node_type child_type) {
  return is_checkbox(node) && CMARK_NODE_TYPE_INLINE_P(child_type) ? 1 : 0;
}

void opaque_free(cmark_syntax_extension * /*extension*/, cmark_mem *mem, cmark_node *node) {
  if (checkbox_record *record = record_of(node)) {
    mem->free(record);
    node->as.opaque = nullptr;
  }
}

cmark_llist *special_characters() {
  cmark_mem *mem = cmark_get_default_mem_allocator();
  cmark_llist *characters = nullptr;
  for (char character : {' ', 'x', 'X'}) {
    // The list holds pointers, so each character travels as a pointer's value.
    characters = cmark_llist_append(mem, characters, reinterpret_cast<void *>(static_cast<std::uintptr_t>(character)));
  }
  return characters;
}

}  // namespace

extern "C" int cmark_node_get_checkbox_checked(cmark_node *node) {
  const checkbox_record *record = record_of(node);
  return record != nullptr ? record->checked : -1;
}

extern "C" int cmark_node_get_checkbox_location(cmark_node *node) {
  const checkbox_record *record = record_of(node);
  return record != nullptr ? record->location : -1;
}

extern "C" int cmark_node_get_checkbox_length(cmark_node *node) {
  const checkbox_record *record = record_of(node);
  return record != nullptr ? record->length : -1;
}

extern "C" cmark_syntax_extension *create_checkbox_extension(void) {
  cmark_syntax_extension *extension = cmark_syntax_extension_new("checkbox");
  cmark_syntax_extension_set_get_type_string_func(extension, sorvane::extensions::cmark_hook<get_type_string>);
  cmark_syntax_extension_set_can_contain_func(extension, sorvane::extensions::cmark_hook<can_contain>);
  cmark_syntax_extension_set_opaque_free_func(extension, sorvane::extensions::cmark_hook<opaque_free>);
  cmark_syntax_extension_set_html_render_func(extension, sorvane::extensions::cmark_hook<html_render>);
  cmark_syntax_extension_set_match_inline_func(extension, sorvane::extensions::cmark_hook<match>);
  cmark_syntax_extension_set_special_inline_chars(extension, special_characters());
  // The argument 1 asks for an inline type; matching and the accessors compare against the result.
  CMARK_NODE_CHECKBOX = cmark_syntax_extension_add_node(1);
  return extension;
}
