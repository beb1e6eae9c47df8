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

std::string styleBlock(const std::optional<std::string> &css) {
  if (!css || css->empty()) return "";
  return "<style type='text/css'>" + *css + "\n</style>\n";
}

// The page background of a theme, from its "Canvas" entry; empty when the
// theme or its colour is missing.
std::string canvasColour(const std::string &theme) {
  int status = 0;
  HThemeReleaseFunc release = nullptr;
  HTheme *record = highlight_get_theme2(theme.c_str(), &status, &release);
  std::string colour;
  if (status == 0 && record && record->canvas && record->canvas->color) {
    colour = record->canvas->color;
  }
  if (release) release(record);
  return colour;
}

// The style sheet of libtintara's current theme, which whole-file code
// rendering selected just before.
std::string highlightedSourceStyle(const Settings &settings, Appearance appearance) {
  std::string background = canvasColour(wholeFileCodeTheme(settings, appearance));
  int status = 0;
  HeapText style(highlight_format_style2(&status, background.c_str()));
  if (status != 0 || !style) return "";
  return std::string(style.get()) + "\npre.hl { white-space: pre; }\n";
}

// The style sheet of the theme the last Markdown render gave the code
// extension, when that render highlighted any block.
std::string codeBlockStyle(const Settings &settings) {
  if (!settings.syntaxHighlightExtension) return "";
  cmark_syntax_extension *extension = cmark_find_syntax_extension("syntaxhighlight");
  if (!extension || cmark_syntax_extension_highlight_get_rendered_count(extension) <= 0) return "";
  const char *theme = cmark_syntax_extension_highlight_get_theme_name(extension);
  if (!theme || *theme == '\0') return "";
  HeapText style(cmark_syntax_extension_get_style(extension));
  return style ? std::string(style.get()) : "";
}

std::string codeFontRule(const std::string &family) {
  if (family.empty()) return "";
  return ":root {\n--code-font: \"" + family + "\", ui-monospace, -apple-system, Menlo, monospace;\n}";
}

}  // namespace

bool Settings::pageShowsHighlightedSource() const {
  if (!renderAsCode) return false;
  return lastBodyRoad_ != BodyRoad::markdown;
}

std::string Settings::getCompleteHTML(const std::string &title, const std::string &body, const std::string &header,
                                      const std::string &footer, const std::filesystem::path & /*basedir*/,
                                      Appearance forAppearance) {
  const bool highlightedSource = pageShowsHighlightedSource();

  std::string defaultBlock;
  std::string customBlock;
  if (!highlightedSource) {
    std::optional<std::string> custom = getCustomCSSCode();
    customBlock = styleBlock(custom);
    if (!custom || !customCSSOverride) {
      defaultBlock = styleBlock(getBundleContents("default", "css"));
    }
  }

  std::string codeStyle = highlightedSource ? highlightedSourceStyle(*this, forAppearance) : codeBlockStyle(*this);
  std::string codeBlock = codeStyle.empty() ? "" : styleBlock(codeStyle + codeFontRule(syntaxFontFamily));

  std::string page =
      "<!doctype html>\n<html>\n<head>\n<meta charset='utf-8'>\n<meta name='viewport' content='width=device-width, "
      "initial-scale=1.0, maximum-scale=1.0, user-scalable=0'>\n<title>";
  page += title;
  page += "</title>\n";
  page += defaultBlock + codeBlock + customBlock;
  page += "\n";
  page += header;
  page += "\n</head>\n<body";
  page += highlightedSource ? " class='hl'" : "";
  page += ">\n";
  page += highlightedSource ? "<pre class='hl'>" : "<article class='markdown-body'>";
  page += "\n";
  page += body;
  page += "\n";
  page += highlightedSource ? "</pre>" : "</article>";
  page += "\n";
  page += footer;
  page += "\n</body>\n</html>";
  return page;
}

}  // namespace sorvane::rendering
