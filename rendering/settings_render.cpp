// A Markdown file or text as the HTML body of a page.
#include "rendering/settings.hpp"

#include "extensions/cmark_owners.hpp"
#include "extensions/html_renderer.h"
#include "extensions/registration.h"
#include "platform/heap_text.hpp"
#include "platform/textfile/textfile.hpp"
#include "rendering/extension_attach.hpp"
#include "rendering/footnote_marks.hpp"
#include "rendering/log_categories.hpp"
#include "rendering/render_arena.hpp"
#include "rendering/utf8_text.hpp"
#include "rendering/yaml_header_cut.hpp"

#include <cmark-gfm-extension_api.h>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <string_view>
#include <utility>

namespace sorvane::rendering {

namespace {

// Documents larger than this are refused rather than read into memory.
constexpr std::size_t kDocumentSizeLimit = 512u * 1024u * 1024u;

struct TextToParse {
  // The caller's text, or a part of it, unless `converted` holds the Markdown.
  std::string_view text;
  std::string converted;
  std::string header_html;

  std::string_view markdown() const { return converted.empty() ? text : std::string_view(converted); }
};

// Cuts an R Markdown header off the text: a table goes ahead of the body, a
// fenced block back in front of the Markdown.
TextToParse text_to_parse(const Settings &settings, const std::string &text, const std::string &filename) {
  if (!yaml::looks_for_yaml_header(filename, settings.yamlExtension, settings.yamlExtensionAll)) {
    return {text, "", ""};
  }
  auto cut = yaml::cut_yaml_header(text);
  if (!cut) return {text, "", ""};
  bool is_html = false;
  std::string converted = settings.renderYamlHeader(cut->header, is_html);
  if (is_html) return {cut->rest, "", converted};
  return {"", converted + std::string(cut->rest), ""};
}

// The footnote option costs two more passes over the tree; it is left off
// where it cannot change the page.
int options_for(const Settings &settings, std::string_view markdown) {
  const int options = parser_options(settings);
  return may_have_footnotes(markdown) ? options : options & ~CMARK_OPT_FOOTNOTES;
}

}  // namespace

std::string Settings::render(const std::filesystem::path &file, Appearance forAppearance,
                             const std::optional<std::string> &baseDir) {
  auto bytes = platform::read_regular_file(file, kDocumentSizeLimit);
  if (!bytes) {
    OSLog::rendering().error("Unable to read the file %{private}@", file.string());
    return "";
  }
  DecodedText decoded = decode_utf8(std::move(*bytes));
  if (decoded.replaced) {
    OSLog::rendering().error("The file %{private}@ is not valid UTF-8: its bad bytes are shown as U+FFFD.",
                             file.string());
  }
  std::string folder = baseDir ? *baseDir : file.parent_path().string();
  return render(decoded.text, file.filename().string(), forAppearance, folder);
}

std::string Settings::render(const std::string &text, const std::string &filename, Appearance forAppearance,
                             const std::string &baseDir) {
  if (renderAsCode) {
    if (auto code = renderCode(text, forAppearance, baseDir)) {
      last_body_road_ = BodyRoad::highlighted_source;
      return *code;
    }
  }
  last_body_road_ = BodyRoad::markdown;

  cmark_gfm_core_extensions_ensure_registered();
  const TextToParse to_parse = text_to_parse(*this, text, filename);
  const std::string_view markdown = to_parse.markdown();
  const int options = options_for(*this, markdown);
  OSLog::rendering().debug("cmark_gfm options: %{public}d.", options);

  const RenderArena arena;
  extensions::CmarkParserOwner parser(cmark_parser_new_with_mem(options, arena.mem()));
  if (!parser) {
    OSLog::rendering().error("Unable to create new cmark_parser!");
    throw CMARK_Error(CMARK_Error::parser_create);
  }
  attach_leading_extensions(parser.get(), *this);
  attach_trailing_extensions(parser.get(), *this, forAppearance, baseDir);

  // The whole text, NUL bytes included: the parser turns them into U+FFFD.
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  cmark_node *document = cmark_parser_finish(parser.get());  // the arena's
  if (document == nullptr) {
    throw CMARK_Error(CMARK_Error::parser_parse);
  }

  std::string result = renderDebugInfo(forAppearance, baseDir);
  // The page text outlives the arena.
  cmark_llist *attached = cmark_parser_get_syntax_extensions(parser.get());
  platform::HeapText html(sorvane_render_html_with_mem(document, options, attached, cmark_get_default_mem_allocator()));
  if (html) {
    result += to_parse.header_html;
    result += html.get();
  } else {
    result += "<p>RENDER FAILED!</p>";
  }
  return result;
}

}  // namespace sorvane::rendering
