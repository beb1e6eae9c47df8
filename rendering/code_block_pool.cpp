#include "rendering/code_block_pool.hpp"

#include "extensions/block_walk.hpp"
#include "extensions/cmark_owners.hpp"
#include "extensions/registration.h"
#include "extensions/syntax_highlight.h"
#include "platform/textfile/textfile.hpp"
#include "rendering/extension_attach.hpp"
#include "rendering/utf8_text.hpp"
#include "rendering/yaml_header_cut.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <stdexcept>
#include <utility>

namespace sorvane::rendering {

namespace {

// A larger document is not worth pooling: its own render colours it.
constexpr std::size_t kPooledDocumentLimit = 16u << 20;

// The Markdown the render parses: without an R Markdown header (a header
// that becomes a code block is left to the render).
std::string_view markdown_of(const Settings &settings, const std::string &text, const std::string &filename) {
  if (!yaml::looks_for_yaml_header(filename, settings.yamlExtension, settings.yamlExtensionAll)) return text;
  auto cut = yaml::cut_yaml_header(text);
  return cut ? cut->rest : std::string_view(text);
}

void pool_document(const Settings &settings, cmark_syntax_extension *highlight, const std::filesystem::path &file) {
  auto bytes = platform::read_regular_file(file, kPooledDocumentLimit);
  if (!bytes) return;
  const std::string text = decode_utf8(std::move(*bytes)).text;
  const std::string_view markdown = markdown_of(settings, text, file.filename().string());
  extensions::CmarkParserOwner parser(cmark_parser_new(parser_options(settings)));
  if (!parser) return;
  // Of the extensions, only tables change where blocks begin and end.
  if (cmark_syntax_extension *table = cmark_find_syntax_extension("table"); table && settings.tableExtension) {
    cmark_parser_attach_syntax_extension(parser.get(), table);
  }
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  extensions::CmarkNodeOwner document(cmark_parser_finish(parser.get()));
  if (!document) return;
  extensions::for_each_block(document.get(), [highlight](cmark_node *node) {
    if (cmark_node_get_type(node) == CMARK_NODE_CODE_BLOCK) {
      cmark_syntax_extension_highlight_pool_code_block(highlight, cmark_node_get_fence_info(node),
                                                       cmark_node_get_literal(node));
    }
  });
}

}  // namespace

void pool_code_blocks(const Settings &settings, const std::vector<std::filesystem::path> &files) {
  if (!settings.syntaxHighlightExtension || settings.renderAsCode) return;
  cmark_gfm_core_extensions_ensure_registered();
  cmark_syntax_extension *highlight = cmark_find_syntax_extension("syntaxhighlight");
  if (highlight == nullptr) return;
  try {
    for (const auto &file : files) pool_document(settings, highlight, file);
  } catch (const std::exception &) {
    // What could not be pooled is coloured with its own document.
  }
}

}  // namespace sorvane::rendering
