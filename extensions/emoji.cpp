/*
 * Recognises a name between two colons while inlines are parsed and replaces it with a node built
 * from the emoji table. match reads the name, emoji_node chooses between a text node and an image
 * node, and the mode comes from settings kept as the extension's private data. Only image nodes
 * are tied to the extension, so html_render writes those, while glyph nodes go the way of ordinary
 * text. create_emoji_extension connects the callbacks and registers the colon as the character to
 * match.
 */
#include "extensions/emoji.h"

#include "extensions/cmark_hooks.hpp"
#include "extensions/dangerous_url.hpp"
#include "extensions/emoji_table.h"
#include "extensions/html_render_helpers.h"

#include <cmark-gfm.h>
#include <cmark-gfm/chunk.h>
#include <cmark-gfm/houdini.h>
#include <cmark-gfm/parser.h>
#include <cmark-gfm/render.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct emoji_settings {
  // Zero, as calloc leaves it, means glyph text; the setter writes 0 or 1, and the getter tests
  // only the lowest bit.
  uint8_t use_images;
};

namespace {

cmark_mem *allocator() { return cmark_get_default_mem_allocator(); }

emoji_settings *init_settings() { return static_cast<emoji_settings *>(allocator()->calloc(1, sizeof(emoji_settings))); }

// The allocator handed in is ignored because the settings came from allocator(), and memory must
// go back to where it was obtained.
void release_settings(cmark_mem * /*unused*/, void *data) {
  if (data != nullptr) {
    allocator()->free(data);
  }
}

emoji_settings *existing_settings(cmark_syntax_extension *extension) {
  return static_cast<emoji_settings *>(cmark_syntax_extension_get_private(extension));
}

// The name between the colon at `colon` and the next colon, or nothing when a
// blank or the end of the text comes first or the name is empty.
std::string_view shortcode_at(const cmark_chunk *subject, int colon) {
  // In "a :smile: b" with colon 2, end stops at 8 and the name has 8 - 2 - 1 = 5 bytes. Two
  // adjacent colons stop at once and give no name.
  int end = colon + 1;
  while (end < subject->len && subject->data[end] != ':' && !cmark_isspace(subject->data[end])) {
    ++end;
  }
  if (end == colon + 1 || end >= subject->len || subject->data[end] != ':') {
    return {};
  }
  return {reinterpret_cast<const char *>(subject->data + colon + 1), static_cast<std::size_t>(end - colon - 1)};
}

cmark_node *glyph_node(cmark_parser *parser, const char *glyphs) {
  cmark_node *node = cmark_node_new_with_mem(CMARK_NODE_TEXT, parser->mem);
  cmark_node_set_literal(node, glyphs);
  return node;
}

// The shortcode travels as the image title, which render_picture writes out; setting the extension
// is what routes the node to html_render.
cmark_node *picture_node(cmark_syntax_extension *extension, cmark_parser *parser, const char *url,
                         const std::string &shortcode) {
  cmark_node *node = cmark_node_new_with_mem(CMARK_NODE_IMAGE, parser->mem);
  cmark_node_set_url(node, url);
  cmark_node_set_title(node, shortcode.c_str());
  cmark_node_set_syntax_extension(node, extension);
  return node;
}

cmark_node *emoji_node(cmark_syntax_extension *extension, cmark_parser *parser, const std::string &shortcode) {
  const sorvane::extensions::s_emoji *emoji = sorvane::extensions::find_emoji(shortcode);
  if (emoji == nullptr) {
    return nullptr;
  }
  // A row without glyphs becomes a picture even in glyph mode, so a known shortcode yields a node
  // in either mode.
  if (cmark_syntax_extension_emoji_get_use_characters(extension) && emoji->glyphs != nullptr) {
    return glyph_node(parser, emoji->glyphs);
  }
  return picture_node(extension, parser, emoji->image_url, shortcode);
}

cmark_node *match(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node * /*parent*/,
                  unsigned char character, cmark_inline_parser *inline_parser) {
  // cmark-gfm may offer characters that other extensions registered, so this one checks for its
  // own.
  if (character != ':') {
    return nullptr;
  }
  const int colon = cmark_inline_parser_get_offset(inline_parser);
  const std::string_view name = shortcode_at(cmark_inline_parser_get_chunk(inline_parser), colon);
  if (name.empty()) {
    return nullptr;
  }
  cmark_node *node = emoji_node(extension, parser, std::string(name));
  if (node != nullptr) {
    // The 2 covers both colons: from colon 2 and a five-byte name the offset becomes 9, just past
    // the closing colon. Without a node the offset stays put, so the second colon of an unknown
    // name can still open a shortcode.
    cmark_inline_parser_set_offset(inline_parser, colon + static_cast<int>(name.size()) + 2);
  }
  return node;
}

void put_url(cmark_strbuf *html, const char *url, int options) {
  const std::string_view value = url != nullptr ? url : "";
  // A suppressed address leaves src empty; the image element itself is still written.
  if ((options & CMARK_OPT_UNSAFE) == 0 && sorvane::extensions::is_dangerous_url(value)) {
    return;
  }
  houdini_escape_href(html, reinterpret_cast<const uint8_t *>(value.data()), static_cast<bufsize_t>(value.size()));
}

void put_escaped(cmark_strbuf *html, const char *text) {
  if (text != nullptr) {
    sorvane_html_escape(html, text, static_cast<bufsize_t>(std::strlen(text)));
  }
}

// Entering leaves the quote of the alt attribute open. On leaving, the next quote written closes
// it, whether a title follows or the element ends.
void render_picture(cmark_html_renderer *renderer, cmark_node *node, cmark_event_type event, int options) {
  cmark_strbuf *html = renderer->html;
  if (event == CMARK_EVENT_ENTER) {
    cmark_strbuf_puts(html, "<img src=\"");
    put_url(html, cmark_node_get_url(node), options);
    cmark_strbuf_puts(html, "\" class=\"emoji\" alt=\"");
    // As for any image, whatever lies inside becomes the alternative text.
    renderer->plain = node;
    return;
  }
  const char *title = cmark_node_get_title(node);
  if (title != nullptr && *title != '\0') {
    cmark_strbuf_puts(html, "\" title=\"");
    put_escaped(html, title);
  }
  cmark_strbuf_puts(html, "\" />");
}

void html_render(cmark_syntax_extension * /*extension*/, cmark_html_renderer *renderer, cmark_node *node,
                 cmark_event_type event, int options) {
  if (cmark_node_get_type(node) == CMARK_NODE_IMAGE) {
    render_picture(renderer, node, event, options);
    return;
  }
  // Glyph nodes carry no extension today; should one arrive, its text is
  // still document text.
  if (event == CMARK_EVENT_ENTER) {
    cmark_strbuf_puts(renderer->html, "<span class=\"emoji\">");
    put_escaped(renderer->html, cmark_node_get_literal(node));
  } else {
    cmark_strbuf_puts(renderer->html, "</span>");
  }
}

}  // namespace

extern "C" void cmark_syntax_extension_emoji_set_use_characters(cmark_syntax_extension *extension,
                                                                bool use_characters) {
  emoji_settings *settings = existing_settings(extension);
  if (settings == nullptr) {
    settings = init_settings();
    cmark_syntax_extension_set_private(extension, settings, release_settings);
  }
  // The mode is read when a node is created, so trees already parsed keep the form they have.
  settings->use_images = use_characters ? 0 : 1;
}

extern "C" bool cmark_syntax_extension_emoji_get_use_characters(cmark_syntax_extension *extension) {
  const emoji_settings *settings = existing_settings(extension);
  return settings == nullptr || (settings->use_images & 1) == 0;
}

extern "C" cmark_syntax_extension *create_emoji_extension(void) {
  cmark_syntax_extension *extension = cmark_syntax_extension_new("emoji");
  cmark_syntax_extension_set_private(extension, init_settings(), release_settings);
  cmark_syntax_extension_set_html_render_func(extension, sorvane::extensions::cmark_hook<html_render>);
  cmark_syntax_extension_set_match_inline_func(extension, sorvane::extensions::cmark_hook<match>);
  // The list item's pointer holds the character code itself, not an address, so nothing behind it
  // needs freeing.
  cmark_syntax_extension_set_special_inline_chars(
      extension, cmark_llist_append(allocator(), nullptr, reinterpret_cast<void *>(static_cast<std::uintptr_t>(':'))));
  return extension;
}
