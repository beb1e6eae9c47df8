// Parses Markdown with named extensions attached and renders it through
// cmark_render_html, as the rendering pipeline does.
#pragma once

#include "extensions/cmark_owners.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sorvane::testing {

using Parser = extensions::CmarkParserOwner;
using Document = extensions::CmarkNodeOwner;

// Takes Markdown to HTML in three steps that a test can run singly or at once through
// render_markdown: make a parser, parse into a document, render. The parser must stay alive until
// rendering is done, because the renderer reads the extension list from it. The HTML arrives as a
// malloc'ed buffer, which is copied and freed here; null becomes an empty string.
inline std::string take_text(char *text) {
  std::string result(text ? text : "");
  std::free(text);
  return result;
}

// A parser with the extensions attached in the given order.
inline Parser make_parser(int options, std::initializer_list<const char *> extensions) {
  // Has to precede the lookups below, which search the registry this call fills.
  cmark_gfm_core_extensions_ensure_registered();
  Parser parser(cmark_parser_new(options));
  for (const char *name : extensions) {
    cmark_syntax_extension *extension = cmark_find_syntax_extension(name);
    if (extension == nullptr) {
      // Stops the test at a misspelt name instead of letting it render without the extension.
      throw std::runtime_error(std::string("extension not registered: ") + name);
    }
    cmark_parser_attach_syntax_extension(parser.get(), extension);
  }
  return parser;
}

inline Document parse(cmark_parser *parser, std::string_view markdown) {
  cmark_parser_feed(parser, markdown.data(), markdown.size());
  // Finishing closes the blocks still open and hands over the tree, which the returned owner then
  // frees.
  return Document(cmark_parser_finish(parser));
}

inline std::string render(cmark_parser *parser, cmark_node *document, int options) {
  return take_text(cmark_render_html(document, options, cmark_parser_get_syntax_extensions(parser)));
}

inline std::string render_markdown(std::string_view markdown, int options = CMARK_OPT_DEFAULT,
                                   std::initializer_list<const char *> extensions = {}) {
  Parser parser = make_parser(options, extensions);
  Document document = parse(parser.get(), markdown);
  return render(parser.get(), document.get(), options);
}

}  // namespace sorvane::testing
