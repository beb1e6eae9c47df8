/*
 * Turns the settings into cmark option bits and attached extensions. An extension is looked up by
 * name in cmark's registry, configured through its setters where it needs that, and attached to
 * the parser; one that is not registered is logged and the render goes on without it. The registry
 * hands out the same object for a name each time, so configuration belongs to the extension and
 * not to the parser, and values of an earlier render stay until they are set again. The leading
 * extensions have to be attached before the trailing ones.
 */
#include "rendering/extension_attach.hpp"

#include "extensions/emoji.h"
#include "extensions/inlineimage.h"
#include "extensions/syntax_highlight.h"
#include "rendering/appearance_choice.hpp"
#include "rendering/image_callbacks.hpp"
#include "rendering/log_categories.hpp"

#include <cmark-gfm.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sorvane::rendering {

namespace {

// The extension registered under `name`, or none (logged as `failure`).
cmark_syntax_extension *find_extension(const char *name, const char *failure) {
  cmark_syntax_extension *extension = cmark_find_syntax_extension(name);
  if (!extension) {
    OSLog::rendering().error("%{public}s", failure);
  }
  return extension;
}

// Extensions that need no configuration: found, attached, logged.
void attach_plain(cmark_parser *parser, bool enabled, const char *name) {
  if (!enabled) return;
  // find_extension does the logging itself, so the message has to be ready before the look-up,
  // whether or not it is needed.
  std::string failure = std::string("Could not enable markdown `") + name + "` extension!";
  if (cmark_syntax_extension *extension = find_extension(name, failure.c_str())) {
    cmark_parser_attach_syntax_extension(parser, extension);
    OSLog::rendering().debug("Enabled markdown `%{public}s` extension.", name);
  }
}

// Image paths resolve against this folder, named in full so that the log says
// where they were looked for; no base directory means the current one.
std::string absolute_folder(const std::string &folder) {
  std::error_code error;
  std::filesystem::path absolute =
      folder.empty() ? std::filesystem::current_path(error) : std::filesystem::absolute(folder, error);
  // The error_code overloads report a file-system failure instead of throwing. A folder that
  // cannot be resolved is then passed on as written, which for the current directory is an empty
  // text.
  return error ? folder : absolute.string();
}

void attach_inline_image(cmark_parser *parser, const Settings &settings, const std::string &base_dir) {
  if (!settings.inlineImageExtension) return;
  cmark_syntax_extension *extension =
      find_extension("inlineimage", "Could not enable markdown `local inline image` extension!");
  if (!extension) return;
  cmark_parser_attach_syntax_extension(parser, extension);
  const std::string folder = absolute_folder(base_dir);
  cmark_syntax_extension_inlineimage_set_wd(extension, folder.c_str());
  // Two ways to a MIME type: the first callback works from a file's path, the second from bytes
  // already in memory. Neither gets a context, so they cannot see the settings of this render.
  cmark_syntax_extension_inlineimage_set_mime_callback(extension, mimeTypeCallback, nullptr);
  cmark_syntax_extension_inlineimage_set_mime_bytes_callback(extension, mime_type_of_bytes_callback, nullptr);
  OSLog::rendering().debug("Enabled markdown `local inline image` extension with working path set to `%{public}s.",
                           folder);
  // Without raw HTML in the output there is nothing to rewrite, and an earlier
  // render's callback would only parse every HTML node for nothing.
  cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(
      extension, settings.unsafeHTMLOption ? unsafeHTMLProcessorCallback : nullptr, nullptr);
}

void attach_emoji(cmark_parser *parser, const Settings &settings) {
  if (!settings.emojiExtension) return;
  cmark_syntax_extension *extension = find_extension("emoji", "Could not enable markdown `emoji` extension!");
  if (!extension) return;
  // The sense is reversed: the setting asks for images, the setter for characters. It is called in
  // both cases because the extension object still holds the choice of an earlier render.
  cmark_syntax_extension_emoji_set_use_characters(extension, !settings.emojiImageOption);
  cmark_parser_attach_syntax_extension(parser, extension);
  OSLog::rendering().debug("Enabled markdown `emoji` extension using %{public}s.",
                           settings.emojiImageOption ? "images" : "glyphs");
}

// A missing data folder is only logged; the caller still configures and attaches the extension.
void init_highlight_data_directory(Settings &settings) {
  if (auto folder = settings.getHighlightSupportPath()) {
    // The folder is handed over with a closing slash, "/a/b" as "/a/b/". The temporary string
    // lives until the call returns.
    cmark_syntax_highlight_init((*folder + "/").c_str());
  } else {
    OSLog::rendering().error("Unable to found the `highlight` support dir!");
  }
}

// Writes the settings into the shared extension object. Values that may be unset are mostly sent
// in an explicit "none" form instead of being skipped, so that those of an earlier render do not
// remain.
void configure_syntax_highlight(cmark_syntax_extension *extension, Settings &settings, bool light) {
  const std::string &theme = code_theme_setting(settings, light);
  const std::string &background = code_background_setting(settings, light);
  cmark_syntax_extension_highlight_set_theme_name(extension, theme.c_str());
  // An empty setting becomes null, while the word "ignore" goes through as it is.
  cmark_syntax_extension_highlight_set_background_color(extension, background.empty() ? nullptr : background.c_str());
  cmark_syntax_extension_highlight_set_line_number(extension, settings.syntaxLineNumbersOption ? 1 : 0);
  // Both numbers are stored in 64 bits and narrowed here: the tab width is capped at
  // kMaximumTabWidth, the wrap limit only by the range of int, so 5000000000 becomes 2147483647.
  cmark_syntax_extension_highlight_set_tab_spaces(extension,
                                                  clamped_int(settings.syntaxTabsOption, Settings::kMaximumTabWidth));
  cmark_syntax_extension_highlight_set_wrap_limit(extension, clamped_int(settings.syntaxWordWrapOption));
  // The number behind the enumerator is what the extension receives, so renumbering GuessEngine
  // would ask for another engine.
  cmark_syntax_extension_highlight_set_guess_language(extension, static_cast<unsigned int>(settings.guessEngine));
  if (settings.guessEngine == GuessEngine::fast) {
    if (auto magic = settings.resourceBundle().pathForResource("magic", "mgc")) {
      cmark_syntax_extension_highlight_set_magic_file(extension, magic->c_str());
    }
  }
  if (settings.syntaxFontFamily.empty()) {
    // Without a family the stored font size is not sent either: size 0 goes with the "-".
    cmark_syntax_extension_highlight_set_font_family(extension, "-", 0.0f);
  } else {
    cmark_syntax_extension_highlight_set_font_family(extension, settings.syntaxFontFamily.c_str(),
                                                     static_cast<float>(settings.syntaxFontSize));
  }
}

void attach_syntax_highlight(cmark_parser *parser, Settings &settings, Appearance appearance) {
  if (!settings.syntaxHighlightExtension) return;
  cmark_syntax_extension *extension =
      find_extension("syntaxhighlight", "Could not enable markdown `syntax highlight` extension!");
  if (!extension) return;
  init_highlight_data_directory(settings);
  // Worked out once and used for the configuration and for the log, so that the log names the very
  // theme and background that were set.
  bool light = uses_light_settings(appearance);
  configure_syntax_highlight(extension, settings, light);
  cmark_parser_attach_syntax_extension(parser, extension);
  OSLog::rendering().debug("Enabled markdown `syntax highlight` extension.\n Theme: %{public}s, background color: "
                           "%{public}s",
                           code_theme_setting(settings, light),
                           code_background_setting(settings, light));
}

}  // namespace

// Starts from the default and adds one bit for each setting, so the order of the tests does not
// matter.
int parser_options(const Settings &settings) {
  int options = CMARK_OPT_DEFAULT;
  // Without this bit cmark's HTML renderer writes a placeholder comment where raw HTML stood.
  if (settings.unsafeHTMLOption) options |= CMARK_OPT_UNSAFE;
  if (settings.hardBreakOption) options |= CMARK_OPT_HARDBREAKS;
  if (settings.noSoftBreakOption) options |= CMARK_OPT_NOBREAKS;
  if (settings.validateUTFOption) options |= CMARK_OPT_VALIDATE_UTF8;
  if (settings.smartQuotesOption) options |= CMARK_OPT_SMART;
  if (settings.footnotesOption) options |= CMARK_OPT_FOOTNOTES;
  if (settings.strikethroughExtension && settings.strikethroughDoubleTildeOption) {
    options |= CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE;
  }
  return options;
}

// Only the upper bound can be tightened: with a largest of 100, 250 becomes 100 and -5 stays -5.
// `largest` must not lie below INT_MIN, since std::clamp needs its bounds in order.
int clamped_int(std::int64_t value, std::int64_t largest) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, std::min<std::int64_t>(largest, INT_MAX)));
}

void attach_leading_extensions(cmark_parser *parser, const Settings &settings) {
  attach_plain(parser, settings.tableExtension, "table");
  attach_plain(parser, settings.autoLinkExtension, "autolink");
  attach_plain(parser, settings.tagFilterExtension, "tagfilter");
  attach_plain(parser, settings.taskListExtension, "tasklist");
}

// Call it after attach_leading_extensions on the same parser. cmark appends each extension to its
// list, so these calls continue that order, and moving one changes which extension is asked first.
void attach_trailing_extensions(cmark_parser *parser, Settings &settings, Appearance appearance,
                                const std::string &base_dir) {
  attach_plain(parser, settings.strikethroughExtension, "strikethrough");
  attach_plain(parser, settings.mentionExtension, "mention");
  attach_plain(parser, settings.headsExtension, "heads");
  attach_inline_image(parser, settings, base_dir);
  attach_emoji(parser, settings);
  attach_syntax_highlight(parser, settings, appearance);
}

}  // namespace sorvane::rendering
