/*
 * Turns the settings into the verbose listing, one entry per print. Plain switches go through
 * on_off; emoji, strikethrough and yaml, which have three states held in two flags, go through
 * mode.
 */
#include "sorvane_cli/listing.hpp"

#include "rendering/settings.hpp"

namespace sorvane::cli {

namespace {

std::string on_off(bool value) { return value ? "on" : "off"; }

// The first flag outranks the second: with emojiExtension false the result is "off" whatever
// emojiImageOption holds; with both true it is "as image", and with only the first true "as font".
std::string mode(bool extension, bool second, const char *both, const char *only) {
  if (!extension) return "off";
  return second ? both : only;
}

}  // namespace

// The empty last entry prints a blank line, which parts the listing from the per-file lines that
// follow it.
std::vector<std::string> settings_listing(const std::string &program_name, const rendering::Settings &s) {
  return {
      "\n" + program_name,
      "\n- options:",
      "    footnotes: " + on_off(s.footnotesOption),
      "    hard-break: " + on_off(s.hardBreakOption),
      "    no-soft-break: " + on_off(s.noSoftBreakOption),
      "    raw-html: " + on_off(s.unsafeHTMLOption),
      "    smart-quotes: " + on_off(s.smartQuotesOption),
      "    validate-utf8: " + on_off(s.validateUTFOption),
      "    render source code: " + on_off(s.renderAsCode),
      "    debug: " + on_off(s.debug),
      "\n- extensions:",
      "    autolink: " + on_off(s.autoLinkExtension),
      "    emoji: " + mode(s.emojiExtension, s.emojiImageOption, "as image", "as font"),
      "    github-mentions: " + on_off(s.mentionExtension),
      "    heads-anchor: " + on_off(s.headsExtension),
      "    inline-images: " + on_off(s.inlineImageExtension),
      "    table: " + on_off(s.tableExtension),
      "    tag-filter: " + on_off(s.tagFilterExtension),
      "    tasklist: " + on_off(s.taskListExtension),
      "    strikethrough: " + mode(s.strikethroughExtension, s.strikethroughDoubleTildeOption, "double tilde",
                                   "single tilde"),
      "    syntax-highlight: " + on_off(s.syntaxHighlightExtension),
      "    yaml: " + mode(s.yamlExtension, s.yamlExtensionAll, "all", "only for .rmd"),
      "",
  };
}

}  // namespace sorvane::cli
