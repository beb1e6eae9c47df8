// The exported functions: each runs its body (entries.hpp) inside the C
// boundary and hands a C caller its failure value when the body throws (out of
// memory, say), with a status argument set to 1 and a release function stored
// as on any other failure.
#include "platform/c_boundary.hpp"
#include "tintara/entries.hpp"
#include "tintara/library_log.hpp"
#include "tintara/theme_records.hpp"

namespace {

namespace inside = sorvane::tintara::entries;
using sorvane::platform::at_c_boundary;
using sorvane::tintara::library_log;

// A status argument says failure until the body says otherwise.
void preset_failure(int *status) {
  // Has to run before the body: when the body throws, nothing after the throw can set the status
  // any more. A caller may pass null if it does not want one.
  if (status != nullptr) *status = 1;
}

}  // namespace

// --- Library state and generator settings ---

extern "C" void highlight_init(const char *path) {
  // The inside:: prefix matters in every wrapper: the body has the same name, and without the
  // prefix the call would find this exported function and recurse without end.
  at_c_boundary(library_log(), "highlight_init", [&] { inside::highlight_init(path); });
}

extern "C" int highlight_init_generator(void) {
  // The argument before the body is what the caller gets if the body throws. Here it is 1, because
  // 0 means that the generator was made.
  return at_c_boundary(library_log(), "highlight_init_generator", 1, [] { return inside::highlight_init_generator(); });
}

extern "C" void highlight_release_generator(void) {
  at_c_boundary(library_log(), "highlight_release_generator", [] { inside::highlight_release_generator(); });
}

extern "C" char *highlight_get_current_font(void) {
  // For functions that return text the failure value is nullptr, so callers have to check before
  // they use the result.
  return at_c_boundary(library_log(), "highlight_get_current_font", nullptr,
                       [] { return inside::highlight_get_current_font(); });
}

extern "C" void highlight_set_current_font(const char *font, const char *size) {
  // Capturing by reference is enough, since the body runs before this function returns and its
  // arguments go out of scope.
  at_c_boundary(library_log(), "highlight_set_current_font", [&] { inside::highlight_set_current_font(font, size); });
}

extern "C" void highlight_set_current_font_size(const char *size) {
  at_c_boundary(library_log(), "highlight_set_current_font_size",
                [&] { inside::highlight_set_current_font_size(size); });
}

extern "C" char *highlight_get_current_font_size(void) {
  return at_c_boundary(library_log(), "highlight_get_current_font_size", nullptr,
                       [] { return inside::highlight_get_current_font_size(); });
}

extern "C" int highlight_get_print_line_numbers(void) {
  // A failure gives 0, the same answer as for line numbers switched off; a caller cannot tell the
  // two apart.
  return at_c_boundary(library_log(), "highlight_get_print_line_numbers", 0,
                       [] { return inside::highlight_get_print_line_numbers(); });
}

extern "C" void highlight_set_print_line_numbers(int on) {
  at_c_boundary(library_log(), "highlight_set_print_line_numbers",
                [&] { inside::highlight_set_print_line_numbers(on); });
}

extern "C" void highlight_set_formatting_mode(int line_length, int tab_spaces) {
  at_c_boundary(library_log(), "highlight_set_formatting_mode",
                [&] { inside::highlight_set_formatting_mode(line_length, tab_spaces); });
}

extern "C" char *get_highlight_version(void) {
  return at_c_boundary(library_log(), "get_highlight_version", nullptr, [] { return inside::get_highlight_version(); });
}

extern "C" char *get_highlight_website(void) {
  return at_c_boundary(library_log(), "get_highlight_website", nullptr, [] { return inside::get_highlight_website(); });
}

extern "C" char *get_highlight_email(void) {
  return at_c_boundary(library_log(), "get_highlight_email", nullptr, [] { return inside::get_highlight_email(); });
}

extern "C" const char *get_lua_info(void) {
  // Returns const text, unlike the three functions above, so C++ callers cannot pass it to free
  // without a cast.
  return at_c_boundary(library_log(), "get_lua_info", nullptr, [] { return inside::get_lua_info(); });
}

extern "C" bool endsWith(const char *text, const char *suffix) {
  // false stands both for a text without that ending and for a body that failed.
  return at_c_boundary(library_log(), "endsWith", false, [&] { return inside::endsWith(text, suffix); });
}

// --- Code formatting and fragments coloured ahead ---

extern "C" char *highlight_format_string2(const char *code, const char *language, int *exit, int fragment) {
  // The pointer goes on to the body, which replaces the 1 once it knows the outcome. The parameter
  // hides the C library's exit inside this function.
  preset_failure(exit);
  return at_c_boundary(library_log(), "highlight_format_string2", nullptr,
                       [&] { return inside::highlight_format_string2(code, language, exit, fragment); });
}

extern "C" void highlight_format_string(const char *code, const char *language, void *context,
                                        HFormatStringCallback callback, int fragment) {
  // There is no return value and no status to preset here: the outcome reaches the caller only
  // through the callback, and calling that is left to the body.
  at_c_boundary(library_log(), "highlight_format_string",
                [&] { inside::highlight_format_string(code, language, context, callback, fragment); });
}

extern "C" void highlight_prepare_fragments(const HFragment *fragments, size_t count) {
  // The count goes with the array because the entries have no end mark that this signature could
  // promise; both are passed on as they came.
  at_c_boundary(library_log(), "highlight_prepare_fragments",
                [&] { inside::highlight_prepare_fragments(fragments, count); });
}

extern "C" char *highlight_kept_fragment(const char *code, const char *language) {
  // Without a status argument, nullptr is the only sign of failure a caller gets.
  return at_c_boundary(library_log(), "highlight_kept_fragment", nullptr,
                       [&] { return inside::highlight_kept_fragment(code, language); });
}

// --- Current theme and theme style sheet ---

extern "C" int highlight_set_current_theme(const char *name_or_path) {
  // Gives 1 on a throw, in line with the other functions that return a status, where 0 is success.
  return at_c_boundary(library_log(), "highlight_set_current_theme", 1,
                       [&] { return inside::highlight_set_current_theme(name_or_path); });
}

extern "C" const char *highlight_get_current_theme(void) {
  return at_c_boundary(library_log(), "highlight_get_current_theme", nullptr,
                       [] { return inside::highlight_get_current_theme(); });
}

extern "C" char *highlight_format_style2(int *exit, const char *background) {
  // The status is the first argument here but the third in highlight_format_string2. The
  // background may be null, in which case the body is still called.
  preset_failure(exit);
  return at_c_boundary(library_log(), "highlight_format_style2", nullptr,
                       [&] { return inside::highlight_format_style2(exit, background); });
}

extern "C" void highlight_format_style(void *context, HFormatStyleCallback callback, const char *background) {
  at_c_boundary(library_log(), "highlight_format_style",
                [&] { inside::highlight_format_style(context, callback, background); });
}

// --- Theme records ---

extern "C" HTheme *highlight_get_theme2(const char *name_or_path, int *status, HThemeReleaseFunc *release) {
  // Stored before the body runs, so the caller has a function to call whatever happens next, as
  // clean-up code that releases without looking at the status needs. Each output pointer may be
  // null and is then skipped.
  if (release != nullptr) *release = sorvane::tintara::release_theme;
  preset_failure(status);
  return at_c_boundary(library_log(), "highlight_get_theme2", nullptr,
                       [&] { return inside::highlight_get_theme2(name_or_path, status, release); });
}

extern "C" int highlight_get_theme(const char *name_or_path, void *context, HThemeCallback callback) {
  // A throw gives 1, the same value as for a theme that was not found, so one check covers both.
  return at_c_boundary(library_log(), "highlight_get_theme", 1,
                       [&] { return inside::highlight_get_theme(name_or_path, context, callback); });
}

extern "C" int highlight_list_themes2(HThemeInfo ***list, int *count, HThemeInfoListReleaseFunc *release) {
  // List and count are emptied first. If the body throws before it fills them, a caller that loops
  // up to the count makes no rounds, and does not work with whatever its variables held before.
  if (list != nullptr) *list = nullptr;
  if (count != nullptr) *count = 0;
  // Theme lists have a release function of their own; the one for a single theme does not fit
  // them.
  if (release != nullptr) *release = sorvane::tintara::release_theme_info_list;
  return at_c_boundary(library_log(), "highlight_list_themes2", 1,
                       [&] { return inside::highlight_list_themes2(list, count, release); });
}

extern "C" int highlight_list_themes(void *context, HThemeListCallback callback) {
  // Takes no output pointers, so there is nothing to preset; the list goes to the callback from
  // within the body.
  return at_c_boundary(library_log(), "highlight_list_themes", 1,
                       [&] { return inside::highlight_list_themes(context, callback); });
}

// The record is const and stays the caller's, who still has to release it after saving, whether or
// not the file was written.
extern "C" int highlight_save_theme(const char *path, const HTheme *theme) {
  return at_c_boundary(library_log(), "highlight_save_theme", 1,
                       [&] { return inside::highlight_save_theme(path, theme); });
}

// --- Language guessing and MIME types ---

extern "C" char *magic_guess_language(const char *code, const char *magic_database) {
  // The code comes without a length, so it has to end in a null byte, unlike the buffer of
  // magic_get_mime_by_buffer.
  return at_c_boundary(library_log(), "magic_guess_language", nullptr,
                       [&] { return inside::magic_guess_language(code, magic_database); });
}

extern "C" char *magic_get_mime_by_file(const char *path, const char *magic_database) {
  return at_c_boundary(library_log(), "magic_get_mime_by_file", nullptr,
                       [&] { return inside::magic_get_mime_by_file(path, magic_database); });
}

extern "C" char *magic_get_mime_by_buffer(const void *bytes, size_t length, const char *magic_database) {
  // The length travels with the bytes, so they need no end mark and may hold null bytes.
  return at_c_boundary(library_log(), "magic_get_mime_by_buffer", nullptr,
                       [&] { return inside::magic_get_mime_by_buffer(bytes, length, magic_database); });
}

extern "C" char *detector_guess_language(const char *code) {
  return at_c_boundary(library_log(), "detector_guess_language", nullptr,
                       [&] { return inside::detector_guess_language(code); });
}

extern "C" void initDetectorEngine(void) {
  // Returns nothing, so a caller is not told here whether the start succeeded.
  at_c_boundary(library_log(), "initDetectorEngine", [] { inside::initDetectorEngine(); });
}

extern "C" char *guessWithDetector(TintaraByteView code) {
  // The view itself is passed by value, but the bytes it refers to are still the caller's and have
  // to stay valid until this call returns.
  return at_c_boundary(library_log(), "guessWithDetector", nullptr, [&] { return inside::guessWithDetector(code); });
}
