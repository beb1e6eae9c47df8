/*
 * Colours a document's code blocks while cmark-gfm parses and renders it. After parsing, a walk
 * claims the code blocks for the extension, then sets libtintara up from the settings record and
 * colours the blocks ahead. Rendering later writes each block from its kept fragment, or colours
 * it on the spot when there is none. libtintara's theme and line-number switch are shared by all
 * of this, so the style sheet call and colorizeCode also change what a later call finds set.
 */
#include "extensions/syntax_highlight.h"
#include "platform/heap_text.hpp"

#include "extensions/cmark_hooks.hpp"
#include "extensions/code_block_batch.hpp"
#include "extensions/document_walk.hpp"
#include "extensions/highlight_font.hpp"
#include "extensions/html_render_helpers.h"
#include "extensions/syntax_highlight_settings.hpp"
#include "tintara/tintara.h"

#include <cmark-gfm/render.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sorvane::extensions;

constexpr const char *kFallbackTheme = "acid";

using Text = sorvane::platform::HeapText;

// A missing name is the empty one, which libtintara refuses like any unknown theme.
void select_theme(const char *name) {
  // A non-zero result means the theme was not loaded. A zeroed settings record has no theme name
  // and so ends up with the fallback.
  if (highlight_set_current_theme(name != nullptr ? name : "") != 0) {
    highlight_set_current_theme(kFallbackTheme);
  }
}

// Prepares libtintara for the document once, before any block is rendered,
// and colours the document's blocks ahead.
class CodeBlockPass : public DocumentPass {
 public:
  explicit CodeBlockPass(cmark_syntax_extension *extension) : extension_(extension) {}

  // Attaching the extension to the node is what makes cmark-gfm's HTML renderer call html_render
  // for it instead of writing the block itself.
  void visit(cmark_node *node) override {
    if (cmark_node_get_type(node) != CMARK_NODE_CODE_BLOCK) return;
    cmark_node_set_syntax_extension(node, extension_);
    claimed_.push_back(node);
  }

  // Runs after the last visit, when claimed_ is complete.
  void finish() override {
    syntax_highlight_settings *settings = ensure_settings(extension_);
    highlight_init_generator();
    // The count starts again with each parsed document; html_render adds one per block.
    settings->rendered_count = 0;
    highlight_set_print_line_numbers(settings->line_number);
    // Line numbers first: the wrap width leaves room for their column.
    highlight_set_formatting_mode(settings->wrap_limit, settings->tab_spaces);
    // Loading a theme runs the engine; a page with nothing to colour needs no
    // theme, and its page asks for no style sheet.
    if (!claimed_.empty() || code_blocks_pooled()) select_theme(settings->theme_name);
    const HighlightFont font = choose_highlight_font(settings->font_family, settings->font_size);
    highlight_set_current_font(font.family.c_str(), font.size.c_str());
    // Comes last, since the blocks are coloured with the generator, theme, formatting and font set
    // above.
    colour_ahead(claimed_, *settings);
  }

 private:
  cmark_syntax_extension *extension_;
  // Borrowed from the document's tree, in the order of the walk; the pass frees none of them.
  std::vector<cmark_node *> claimed_;
};

// Each call makes a new pass, so claimed nodes of one document do not carry over to the next.
std::unique_ptr<DocumentPass> make_pass(cmark_syntax_extension *extension, cmark_parser *, cmark_node *) {
  return std::make_unique<CodeBlockPass>(extension);
}

// Info strings and code are the document's own text, so a less-than sign in them must come out as
// text, not as markup. The text must not be NULL, because its length is measured here.
void put_escaped(cmark_strbuf *html, const char *text) {
  sorvane_html_escape(html, text, static_cast<bufsize_t>(std::strlen(text)));
}

// The pre tag stays open until the source position attribute is in. The whole info string is
// written: "c linenos" gives lang="c linenos" with the GitHub option, and otherwise
// class="language-c linenos", which HTML reads as two classes.
void open_code_block(cmark_strbuf *html, cmark_node *node, const char *info, int options) {
  cmark_strbuf_puts(html, "<pre");
  cmark_html_render_sourcepos(node, html, options);
  if ((options & CMARK_OPT_GITHUB_PRE_LANG) != 0) {
    cmark_strbuf_puts(html, " class='hl' lang=\"");
    put_escaped(html, info);
    cmark_strbuf_puts(html, "\"><code>");
  } else {
    cmark_strbuf_puts(html, " class='hl'><code class=\"language-");
    put_escaped(html, info);
    cmark_strbuf_puts(html, "\">");
  }
}

// The event type is ignored because a code block is a leaf, which cmark visits once, on entering.
void html_render(cmark_syntax_extension *extension, cmark_html_renderer *renderer, cmark_node *node,
                 cmark_event_type, int options) {
  syntax_highlight_settings *settings = ensure_settings(extension);
  cmark_strbuf *html = renderer->html;
  const char *info = cmark_node_get_fence_info(node);
  const char *code = cmark_node_get_literal(node);
  info = info != nullptr ? info : "";
  code = code != nullptr ? code : "";

  cmark_html_render_cr(html);
  open_code_block(html, node, info, options);
  const std::string language = block_language(info, code, *settings);
  // Stays 0 when a kept fragment is found, so the test below accepts a fragment from either
  // source.
  int status = 0;
  Text highlighted(highlight_kept_fragment(code, language.c_str()));
  if (!highlighted) highlighted.reset(highlight_format_string2(code, language.c_str(), &status, 1));
  if (status == 0 && highlighted) {
    cmark_strbuf_puts(html, highlighted.get());
  } else {
    // Without colours the code is still the document's: never drop it.
    put_escaped(html, code);
  }
  cmark_strbuf_puts(html, "</code></pre>\n");
  // Blocks written without colours count too.
  settings->rendered_count += 1;
}

}  // namespace

// The settings record is attached here, so it exists before the first parse. walk_document runs as
// post-processing and gets its pass from make_pass.
extern "C" cmark_syntax_extension *create_syntaxhighlight_extension(void) {
  cmark_syntax_extension *extension = cmark_syntax_extension_new("syntaxhighlight");
  walks_document(extension, make_pass);
  ensure_settings(extension);
  cmark_syntax_extension_set_html_render_func(extension, sorvane::extensions::cmark_hook<html_render>);
  cmark_syntax_extension_set_postprocess_func(extension, sorvane::extensions::cmark_hook<walk_document>);
  return extension;
}

extern "C" char *cmark_syntax_extension_get_style(cmark_syntax_extension *extension) {
  const syntax_highlight_settings *settings = find_settings(extension);
  select_theme(settings != nullptr ? settings->theme_name : nullptr);
  int status = 0;
  sorvane::platform::HeapText style(
      highlight_format_style2(&status, settings != nullptr ? settings->background_color : nullptr));
  // Without settings there is no font choice to apply, so the engine's text goes to the caller as
  // it is, and release() hands over its ownership.
  if (!style || settings == nullptr) return style.release();
  std::string text = style.get();
  drop_font_declarations_engine_cannot_write(text, choose_highlight_font(settings->font_family, settings->font_size));
  // The caller releases the result with free, so it needs a malloc'd copy that outlives the local
  // string.
  return ::strdup(text.c_str());
}

extern "C" void cmark_syntax_highlight_init(const char *path) { highlight_init(path); }

// The pool is not tied to the extension passed in. CodeBlockPass::finish asks whether it holds
// blocks and then selects a theme even for a document without code blocks.
extern "C" void cmark_syntax_extension_highlight_pool_code_block(cmark_syntax_extension *, const char *info,
                                                                 const char *code) {
  pool_code_block(info, code);
}

// The theme and line-number choice stay set in libtintara after the call.
extern "C" char *colorizeCode(const char *code, const char *language, const char *theme, bool fragment,
                              bool lineNumbers) {
  select_theme(theme);
  highlight_set_print_line_numbers(lineNumbers ? 1 : 0);
  int status = 0;
  return highlight_format_string2(code, language, &status, fragment ? 1 : 0);
}
