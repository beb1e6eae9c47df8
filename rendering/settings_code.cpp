// A whole document shown as highlighted Markdown source.
#include "rendering/settings.hpp"

#include "extensions/syntax_highlight.h"
#include "platform/heap_text.hpp"
#include "rendering/appearance_choice.hpp"
#include "rendering/css_number.hpp"
#include "rendering/extension_attach.hpp"
#include "rendering/log_categories.hpp"
#include "tintara/tintara.h"

#include <cmath>

namespace sorvane::rendering {

namespace {

// `monospace` before `sans-serif`: where no `ui-monospace` exists (Linux) the
// columns of the source still line up.
constexpr const char *kDefaultCodeFontFamily = "ui-monospace, -apple-system, BlinkMacSystemFont, monospace, sans-serif";

// The engine reads the code as a C string; a NUL byte would end the document
// early, so it shows as U+FFFD as it does on the Markdown road.
std::string without_nul_bytes(const std::string &text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char character : text) {
    if (character == '\0') {
      cleaned += "\xEF\xBF\xBD";
    } else {
      cleaned += character;
    }
  }
  return cleaned;
}

}  // namespace

std::optional<std::string> Settings::renderCode(const std::string &text, Appearance forAppearance,
                                                const std::string & /*baseDir*/) {
  if (auto folder = getHighlightSupportPath()) {
    cmark_syntax_highlight_init((*folder + "/").c_str());
  } else {
    OSLog::rendering().error("Unable to found the `highlight` support dir!");
  }
  const std::string theme = whole_file_code_theme(*this, forAppearance);

  highlight_init_generator();
  const int line_numbers = syntaxLineNumbersOption ? 1 : 0;
  // Line numbers first: the engine narrows the wrap width by their room.
  highlight_set_print_line_numbers(line_numbers);
  highlight_set_formatting_mode(clamped_int(syntaxWordWrapOption), clamped_int(syntaxTabsOption, kMaximumTabWidth));
  if (syntaxFontFamily.empty()) {
    highlight_set_current_font(kDefaultCodeFontFamily, "10");
  } else {
    std::string size = std::isfinite(syntaxFontSize) && syntaxFontSize > 0 ? fixed_decimal(syntaxFontSize, 2) : "1rem";
    highlight_set_current_font(syntaxFontFamily.c_str(), size.c_str());
  }

  platform::HeapText html(
      colorizeCode(without_nul_bytes(text).c_str(), "md", theme.c_str(), true, line_numbers != 0));
  if (!html) return std::nullopt;
  return std::string(html.get());
}

}  // namespace sorvane::rendering
