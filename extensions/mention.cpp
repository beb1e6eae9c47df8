/*
 * Recognises "@login" while cmark parses inline text and writes it as a link to the profile. At an
 * "@", match either consumes the login and returns a node or leaves the position alone, so that
 * the "@" stays text. The node owns a copy of the login, which html_render reads through the
 * public getter and opaque_free releases. The node type is a global set by
 * create_mention_extension, which must therefore run before parsing.
 */
#include "extensions/mention.h"

#include "extensions/cmark_hooks.hpp"

#include <cmark-gfm.h>
#include <cmark-gfm/chunk.h>
#include <cmark-gfm/node.h>
#include <cmark-gfm/parser.h>
#include <cmark-gfm/render.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

cmark_node_type CMARK_NODE_MENTION;

namespace {

// Every mention links below this one address; the login follows it.
constexpr std::string_view kProfileBaseAddress = "https://github.com/";

// The null test is needed: cmark reports a null node as type 0, which is also the value of
// CMARK_NODE_MENTION until the extension is created.
bool is_mention(cmark_node *node) { return node != nullptr && cmark_node_get_type(node) == CMARK_NODE_MENTION; }

// Compares plain ASCII ranges, independent of the locale. Bytes of multi-byte UTF-8 characters
// fall outside, so "@jörg" gives the login "j".
bool is_login_byte(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '-';
}

// Valid only for mention nodes, since other types keep different data in the same union; callers
// test the type first.
cmark_chunk *login_record(cmark_node *node) { return static_cast<cmark_chunk *>(node->as.opaque); }

// The login is copied right away: the block's text it was found in belongs to
// the parser, and nothing promises it outlives the parse.
cmark_chunk *make_login_record(cmark_mem *mem, const unsigned char *login, bufsize_t length) {
  auto *record = static_cast<cmark_chunk *>(mem->calloc(1, sizeof(cmark_chunk)));
  // The extra zeroed byte ends the login with a NUL, which lets the getter hand it out as a C
  // string.
  record->data = static_cast<unsigned char *>(mem->calloc(static_cast<size_t>(length) + 1, 1));
  std::memcpy(record->data, login, static_cast<size_t>(length));
  record->len = length;
  // Marks the data as owned, without which cmark_chunk_free would leave it allocated.
  record->alloc = 1;
  return record;
}

// Table cells admit only the library's own inline types and would silently
// drop a mention node with its text: there the mention is an ordinary link to
// the same profile, which renders alike.
cmark_node *profile_link(cmark_mem *mem, const unsigned char *login, bufsize_t length) {
  const std::string name(reinterpret_cast<const char *>(login), static_cast<std::size_t>(length));
  cmark_node *link = cmark_node_new_with_mem(CMARK_NODE_LINK, mem);
  // The library copies both the address and the literal, so these temporary strings may end with
  // their statements.
  cmark_node_set_url(link, (std::string(kProfileBaseAddress) + name).c_str());
  cmark_node *text = cmark_node_new_with_mem(CMARK_NODE_TEXT, mem);
  cmark_node_set_literal(text, ("@" + name).c_str());
  cmark_node_append_child(link, text);
  return link;
}

cmark_node *match(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *parent,
                  unsigned char character, cmark_inline_parser *inline_parser) {
  if (character != '@') {
    return nullptr;
  }
  const cmark_chunk *subject = cmark_inline_parser_get_chunk(inline_parser);
  const int at = cmark_inline_parser_get_offset(inline_parser);
  // Keeps addresses such as "a@b" as text: only the start of the text or a blank may come before
  // the "@".
  if (at > 0 && !cmark_isspace(subject->data[at - 1])) {
    return nullptr;
  }
  // In "hi @bob, ok" the "@" is at 3 and the scan stops at the comma, so end is 7 and the length 7
  // - 4 = 3.
  int end = at + 1;
  while (end < subject->len && is_login_byte(subject->data[end])) {
    ++end;
  }
  const bufsize_t length = end - (at + 1);
  if (length == 0) {
    return nullptr;
  }
  const unsigned char *login = subject->data + at + 1;
  // Done before the choice of node, so both kinds consume the text; otherwise the login would be
  // parsed again behind the link. Null returns must come before this point, because cmark then
  // still has to treat the "@" as text.
  cmark_inline_parser_set_offset(inline_parser, end);
  if (!cmark_node_can_contain_type(parent, CMARK_NODE_MENTION)) {
    return profile_link(parser->mem, login, length);
  }
  cmark_node *node = cmark_node_new_with_mem(CMARK_NODE_MENTION, parser->mem);
  node->as.opaque = make_login_record(parser->mem, login, length);
  cmark_node_set_syntax_extension(node, extension);
  return node;
}

void html_render(cmark_syntax_extension * /*extension*/, cmark_html_renderer *renderer, cmark_node *node,
                 cmark_event_type event, int /*options*/) {
  const char *login = cmark_node_get_mention_login(node);
  // The renderer visits a mention on entering and on leaving; without the event test the link
  // would appear twice.
  if (login == nullptr || event != CMARK_EVENT_ENTER) {
    return;
  }
  // Logins hold only ASCII letters, digits and hyphens: nothing to escape.
  cmark_strbuf *html = renderer->html;
  cmark_strbuf_puts(html, "<a href=\"");
  cmark_strbuf_put(html, reinterpret_cast<const unsigned char *>(kProfileBaseAddress.data()),
                   static_cast<bufsize_t>(kProfileBaseAddress.size()));
  cmark_strbuf_puts(html, login);
  cmark_strbuf_puts(html, "\">@");
  cmark_strbuf_puts(html, login);
  cmark_strbuf_puts(html, "</a>");
}

const char *get_type_string(cmark_syntax_extension * /*extension*/, cmark_node *node) {
  return is_mention(node) ? "mention" : "<unknown>";
}

int can_contain(cmark_syntax_extension * /*extension*/, cmark_node *node, cmark_node_type child_type) {
  return is_mention(node) && CMARK_NODE_TYPE_INLINE_P(child_type) ? 1 : 0;
}

// The data goes before the record that points to it. Clearing the pointer makes a repeated call do
// nothing, and makes the getter return NULL.
void opaque_free(cmark_syntax_extension * /*extension*/, cmark_mem *mem, cmark_node *node) {
  if (!is_mention(node) || login_record(node) == nullptr) {
    return;
  }
  cmark_chunk_free(mem, login_record(node));
  mem->free(login_record(node));
  node->as.opaque = nullptr;
}

}  // namespace

extern "C" const char *cmark_node_get_mention_login(cmark_node *node) {
  if (!is_mention(node) || login_record(node) == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<const char *>(login_record(node)->data);
}

extern "C" cmark_syntax_extension *create_mention_extension(void) {
  cmark_syntax_extension *extension = cmark_syntax_extension_new("mention");
  cmark_syntax_extension_set_get_type_string_func(extension, sorvane::extensions::cmark_hook<get_type_string>);
  cmark_syntax_extension_set_can_contain_func(extension, sorvane::extensions::cmark_hook<can_contain>);
  cmark_syntax_extension_set_opaque_free_func(extension, sorvane::extensions::cmark_hook<opaque_free>);
  cmark_syntax_extension_set_html_render_func(extension, sorvane::extensions::cmark_hook<html_render>);
  cmark_syntax_extension_set_match_inline_func(extension, sorvane::extensions::cmark_hook<match>);
  // The argument 1 asks for an inline type. Each call takes a new type number, so creating the
  // extension again would leave nodes of the earlier type unrecognised by is_mention.
  CMARK_NODE_MENTION = cmark_syntax_extension_add_node(1);
  cmark_mem *mem = cmark_get_default_mem_allocator();
  // Ends a run of plain text at "@". Without it, the "@" in "hi @bob" would be swallowed with the
  // text before it and match would not be asked. The list stores the character itself in the
  // pointer, not an address.
  cmark_syntax_extension_set_special_inline_chars(extension, cmark_llist_append(mem, nullptr, reinterpret_cast<void *>(static_cast<std::uintptr_t>('@'))));
  return extension;
}
