// The table of options and extension states put ahead of a Markdown body.
#include "rendering/settings.hpp"

#include "rendering/appearance_choice.hpp"
#include "rendering/css_number.hpp"

#include <cmark-gfm-extension_api.h>

#include <string>

namespace sorvane::rendering {

namespace {

// `opening` brings the whole label cell and the start tag of the value cell; this closes what it
// left open. The value goes in as HTML, which is what lets guess_text pass a line break and the
// highlighting row a whole nested table.
std::string row(const char *opening, const std::string &value) { return opening + value + "</td></tr>\n"; }

std::string availability(const char *name) {
  return cmark_find_syntax_extension(name) ? "" : " (NOT AVAILABLE";
}

// "on" comes from the setting alone. The look-up in cmark's registry adds a mark when no extension
// of that name is registered, so the extensions must be registered before the table is built. A
// setting that is off is not looked up.
std::string on_off(bool enabled, const char *name) {
  return enabled ? std::string("on ") + availability(name) : "off";
}

// Text for the reader only; the bits that cmark receives are set in parser_options, so a new
// option has to be added in both places.
std::string option_list(const Settings &settings) {
  std::string options;
  if (settings.unsafeHTMLOption || (settings.emojiExtension && settings.emojiImageOption)) {
    options += "CMARK_OPT_UNSAFE ";
  }
  if (settings.hardBreakOption) options += "CMARK_OPT_HARDBREAKS ";
  if (settings.noSoftBreakOption) options += "CMARK_OPT_NOBREAKS ";
  if (settings.validateUTFOption) options += "CMARK_OPT_VALIDATE_UTF8 ";
  if (settings.smartQuotesOption) options += "CMARK_OPT_SMART ";
  if (settings.footnotesOption) options += "CMARK_OPT_FOOTNOTES ";
  // The double-tilde option counts only while strikethrough itself is on, the same test as in
  // parser_options.
  if (settings.strikethroughExtension && settings.strikethroughDoubleTildeOption) {
    options += "CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE ";
  }
  return options;
}

// Texts for display, not setting values: theme_texts fills them and code_table writes them into
// two rows.
struct ThemeTexts {
  std::string theme;
  std::string background;
};

// Picks light or dark through the same helpers as attach_syntax_highlight, so the table names the
// settings which that appearance uses. The order of the tests matters: without a theme, a stored
// background is not shown at all; with a theme, an empty background and the word "ignore" each get
// their own wording, and other values are shown as stored.
ThemeTexts theme_texts(const Settings &settings, Appearance appearance) {
  bool light = uses_light_settings(appearance);
  const std::string &theme = code_theme_setting(settings, light);
  const std::string &background = code_background_setting(settings, light);
  if (theme.empty()) return {"Inherit from document style", "Inherit from document style"};
  if (background.empty()) return {theme, "use theme settings"};
  if (background == "ignore") return {theme, "use markdown settings"};
  return {theme, background};
}

std::string guess_text(Settings &settings) {
  switch (settings.guessEngine) {
    case GuessEngine::none:
      return "off";
    case GuessEngine::fast: {
      // The same look-up as in configure_syntax_highlight, which hands over the database for the
      // fast engine only; "missing" here means that no file was handed over there either.
      auto magic = settings.resourceBundle().pathForResource("magic", "mgc");
      return std::string("fast<br />") + "magic db: " + (magic ? magic->string() : "missing");
    }
    case GuessEngine::accurate:
      return "accurate";
  }
  // Reached when guessEngine holds a number that is none of the enumerators; it then reads as off.
  return "off";
}

// Builds a complete table that stands inside the value cell of the syntax highlighting row, so its
// own end tag must come before that row is closed.
std::string code_table(Settings &settings, Appearance appearance) {
  ThemeTexts texts = theme_texts(settings, appearance);
  // Zero and negative limits both read as disabled; 80 gives "after 80 characters".
  std::string wrap = settings.syntaxWordWrapOption < 1
                         ? "disabled"
                         : "after " + std::to_string(settings.syntaxWordWrapOption) + " characters";
  // The tab row shows the stored number, before clamped_int limits it for the extension. A font
  // size of zero or less counts as not set, and 12 is written "12.0".
  return "<table>\n" + row("<tr><td>datadir</td><td>", settings.getHighlightSupportPath().value_or("missing")) +
         row("<tr><td>theme</td><td>", texts.theme) + row("<tr><td>background</td><td>", texts.background) +
         row("<tr><td>line numbers</td><td>", settings.syntaxLineNumbersOption ? "on" : "off") +
         row("<tr><td>spaces for a tab</td><td>", std::to_string(settings.syntaxTabsOption)) +
         row("<tr><td>wrap</td><td> ", wrap) + row("<tr><td>guess language</td><td>", guess_text(settings)) +
         row("<tr><td>font family</td><td>",
             settings.syntaxFontFamily.empty() ? "not set" : settings.syntaxFontFamily) +
         row("<tr><td>font size</td><td>",
             settings.syntaxFontSize > 0 ? shortest_decimal(settings.syntaxFontSize) : "not set") +
         "</table>\n";
}

}  // namespace

// Gives an empty text when debugging is off, so the result can be put ahead of a body without a
// test. It reads the settings and cmark's registry but no parser, and so does not depend on
// whether the extensions have been attached yet.
std::string Settings::renderDebugInfo(Appearance forAppearance, const std::string &baseDir) {
  if (!debug) return "";
  std::string table =
      "<style type=\"text/css\">\ntable.debug td {\n    vertical-align: top;\n    font-size: .8rem;\n}\n</style>"
      "<table class='debug'>\n<caption>Debug info</caption>";
  table += row("<tr><td>options</td><td>", option_list(*this));
  table += row("<tr><td>table extension</td><td>", on_off(tableExtension, "table"));
  table += row("<tr><td>autolink extension</td><td>", on_off(autoLinkExtension, "autolink"));
  table += row("<tr><td>tagfilter extension</td><td>", on_off(tagFilterExtension, "tagfilter"));
  table += row("<tr><td>tasklist extension</td><td>", on_off(taskListExtension, "tasklist"));
  table += row("<tr><td>YAML extension</td><td>",
               yamlExtension ? std::string("on ") + (yamlExtensionAll ? "for all files" : "for .rmd files") : "off");
  table += row("<tr><td>strikethrough extension</td><td>", on_off(strikethroughExtension, "strikethrough"));
  table += row("<tr><td>mention extension</td><td>", on_off(mentionExtension, "mention"));
  table += row("<tr><td>inlineimage extension</td><td>",
               inlineImageExtension ? "on" + availability("inlineimage") + "<br />basedir: " + baseDir : "off");
  table += row("<tr><td>heads extension</td><td>", headsExtension ? "on" : "off");
  table += row("<tr><td>emoji extension</td><td>",
               emojiExtension ? "on" + availability("emoji") + " / " + (emojiImageOption ? "using images" : "using emoji")
                              : "off");
  // The conditional has already tested the flag, hence the fixed true. The table of highlighting
  // settings is built only when highlighting is on, so the bundle and data folder are not searched
  // otherwise.
  table += row("<tr><td>syntax highlighting</td><td>",
               syntaxHighlightExtension ? on_off(true, "syntaxhighlight") + code_table(*this, forAppearance) : "off");
  table += row("<tr><td>link</td><td>", openInlineLink ? "open inline" : "open in standard browser");
  return table + "</table>\n";
}

}  // namespace sorvane::rendering
