/*
 * Folds the parsing and rendering switches of the settings into one cmark-gfm bit mask. With the
 * built-in defaults just the smart punctuation and footnote bits are added.
 */
#include "rendering/parser_options.hpp"

#include <cmark-gfm.h>

namespace sorvane::rendering {

int parserOptions(const Settings &settings) {
  int options = CMARK_OPT_DEFAULT;
  if (settings.unsafeHTMLOption) options |= CMARK_OPT_UNSAFE;
  if (settings.hardBreakOption) options |= CMARK_OPT_HARDBREAKS;
  if (settings.noSoftBreakOption) options |= CMARK_OPT_NOBREAKS;
  if (settings.validateUTFOption) options |= CMARK_OPT_VALIDATE_UTF8;
  if (settings.smartQuotesOption) options |= CMARK_OPT_SMART;
  if (settings.footnotesOption) options |= CMARK_OPT_FOOTNOTES;
  // The bit merely changes how the strikethrough extension reads tildes, so it needs that
  // extension on as well.
  if (settings.strikethroughExtension && settings.strikethroughDoubleTildeOption) {
    options |= CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE;
  }
  return options;
}

}  // namespace sorvane::rendering
