// The complete HTML page around a rendered body.
#include "rendering/settings.hpp"

#include "extensions/syntax_highlight.h"
#include "platform/heap_text.hpp"
#include "rendering/appearance_choice.hpp"
#include "tintara/themes.h"
#include "tintara/tintara.h"

#include <cmark-gfm-extension_api.h>

namespace sorvane::rendering {

namespace {

using platform::HeapText;

// An absent or empty sheet gives no element at all, so callers can join the result without a test.
std::string style_block(const std::optional<std::string> &css) {
  if (!css || css->empty()) return "";
  return "<style type='text/css'>" + *css + "\n</style>\n";
}

// The page background of a theme, from its "Canvas" entry; empty when the
// theme or its colour is missing.
std::string canvas_colour(const std::string &theme) {
  int status = 0;
  HThemeReleaseFunc release = nullptr;
  HTheme *record = highlight_get_theme2(theme.c_str(), &status, &release);
  std::string colour;
  if (status == 0 && record && record->canvas && record->canvas->color) {
    colour = record->canvas->color;
  }
  // The colour has already been copied into a std::string, because the record it points into must
  // not be read after release.
  if (release) release(record);
  return colour;
}

// The style sheet of libtintara's current theme, which whole-file code
// rendering selected just before.
std::string highlighted_source_style(const Settings &settings, Appearance appearance) {
  // Asks for the theme with the same function renderCode uses, so the background fits the engine's
  // current theme as long as settings and appearance have not changed since the body was made.
  std::string background = canvas_colour(whole_file_code_theme(settings, appearance));
  int status = 0;
  HeapText style(highlight_format_style2(&status, background.c_str()));
  if (status != 0 || !style) return "";
  // The added rule comes after the engine's own, so at equal specificity it wins and the source
  // keeps its line breaks and spaces.
  return std::string(style.get()) + "\npre.hl { white-space: pre; }\n";
}

// The style sheet of the theme the last Markdown render gave the code
// extension, when that render highlighted any block.
std::string code_block_style(const Settings &settings) {
  if (!settings.syntaxHighlightExtension) return "";
  // The extension is looked up in cmark's process-wide registry, so the count and theme read from
  // it are what rendering left there, not something kept in this Settings object. The page must
  // therefore be built before another document is rendered.
  cmark_syntax_extension *extension = cmark_find_syntax_extension("syntaxhighlight");
  if (!extension || cmark_syntax_extension_highlight_get_rendered_count(extension) <= 0) return "";
  const char *theme = cmark_syntax_extension_highlight_get_theme_name(extension);
  if (!theme || *theme == '\0') return "";
  HeapText style(cmark_syntax_extension_get_style(extension));
  return style ? std::string(style.get()) : "";
}

// The name is quoted so that one with spaces stays a single family: Fira Code gives "Fira Code"
// followed by the fallbacks. An empty name gives no rule.
std::string code_font_rule(const std::string &family) {
  if (family.empty()) return "";
  return ":root {\n--code-font: \"" + family + "\", ui-monospace, -apple-system, Menlo, monospace;\n}";
}

}  // namespace

// With renderAsCode on, a body from the Markdown road, left when renderCode failed, is the one
// case that gives false. With it off the answer is false whatever the last body was, so the option
// must not change between render and page.
bool Settings::page_shows_highlighted_source() const {
  if (!renderAsCode) return false;
  return last_body_road_ != BodyRoad::markdown;
}

std::string Settings::getCompleteHTML(const std::string &title, const std::string &body, const std::string &header,
                                      const std::string &footer, const std::filesystem::path & /*basedir*/,
                                      Appearance forAppearance) {
  const bool highlighted_source = page_shows_highlighted_source();

  std::string default_block;
  std::string custom_block;
  if (!highlighted_source) {
    std::optional<std::string> custom = getCustomCSSCode();
    custom_block = style_block(custom);
    if (!custom || !customCSSOverride) {
      default_block = style_block(getBundleContents("default", "css"));
    }
  }

  std::string code_style = highlighted_source ? highlighted_source_style(*this, forAppearance) : code_block_style(*this);
  std::string code_block = code_style.empty() ? "" : style_block(code_style + code_font_rule(syntaxFontFamily));

  std::string page =
      "<!doctype html>\n<html>\n<head>\n<meta charset='utf-8'>\n<meta name='viewport' content='width=device-width, "
      "initial-scale=1.0, maximum-scale=1.0, user-scalable=0'>\n<title>";
  // Room for all of it at once: a body of megabytes would otherwise be copied
  // again by the growth after it.
  constexpr std::size_t kFixedParts = 256;
  page.reserve(page.size() + title.size() + default_block.size() + code_block.size() + custom_block.size() +
               header.size() + body.size() + footer.size() + kFixedParts);
  page += title;
  page += "</title>\n";
  page += default_block + code_block + custom_block;
  page += "\n";
  page += header;
  page += "\n</head>\n<body";
  page += highlighted_source ? " class='hl'" : "";
  page += ">\n";
  page += highlighted_source ? "<pre class='hl'>" : "<article class='markdown-body'>";
  page += "\n";
  page += body;
  page += "\n";
  page += highlighted_source ? "</pre>" : "</article>";
  page += "\n";
  page += footer;
  page += "\n</body>\n</html>";
  return page;
}

}  // namespace sorvane::rendering
