// highlight_get_theme2: one theme file, found by name or path, run in a Lua
// state of its own and read into an HTheme record.
#include "platform/files/canonical_path.hpp"
#include "tintara/entries.hpp"
#include "tintara/library_log.hpp"
#include "tintara/theme_colour.hpp"
#include "tintara/theme_paths.hpp"
#include "tintara/theme_reader.hpp"
#include "tintara/theme_records.hpp"
#include "tintara/theme_script.hpp"
#include "tintara/themes.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace sorvane::tintara {

namespace {

using ThemePointer = sorvane::platform::COwner<HTheme, release_theme>;
using PropertyPointer = sorvane::platform::COwner<HThemeProperty, release_theme_property>;

// The file name without its folder and without its last extension.
std::string fallback_name(const std::string &canonical) {
  // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept. Only the
  // last extension goes: "/data/themes/ash.v2.theme" gives "ash.v2".
  std::string name = canonical.substr(canonical.rfind('/') + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// -1 when the style leaves the flag unset.
bool tri_state(ThemeScript &script, const char *key, const std::string &what, int32_t &state, std::string &error) {
  // Set first because the record comes zeroed from calloc, and 0 would read as a flag explicitly
  // set to false.
  state = -1;
  if (!script.push_field(key)) return true;
  bool value = false;
  if (!script.pop_boolean(what + "." + key, value, error)) return false;
  state = value ? 1 : 0;
  return true;
}

// Reads the style table at the top of the stack (which stays there).
bool parse_theme_property(ThemeScript &script, const std::string &what, PropertyPointer &property, std::string &error) {
  // Zeroed memory leaves `color` null, which is how a style without an accepted colour is told
  // apart.
  property.reset(static_cast<HThemeProperty *>(std::calloc(1, sizeof(HThemeProperty))));
  if (!property) {
    error = "out of memory";
    return false;
  }
  if (script.push_field("Colour")) {
    std::string colour;
    if (!script.pop_text(what + ".Colour", colour, error)) return false;
    // Colour texts reach the page's style sheet as they are: any other text
    // would add rules or markup of its own, so it counts as no colour.
    if (is_theme_colour(colour)) property->color = ::strdup(colour.c_str());
  }
  // The first flag of the wrong type ends the chain and leaves the later ones at zero; that does
  // no harm, as read_style then drops the whole record.
  return tri_state(script, "Bold", what, property->bold, error) &&
         tri_state(script, "Italic", what, property->italic, error) &&
         tri_state(script, "Underline", what, property->underline, error);
}

// Takes the style table from the top of the stack and pops it whether or not parsing succeeded, so
// that the next push starts from the same level. `style` is written only on success; otherwise the
// property frees the partial record.
bool read_style(ThemeScript &script, const std::string &what, HThemeProperty *&style, std::string &error) {
  if (!script.expect_table(what, error)) return false;
  PropertyPointer property;
  const bool parsed = parse_theme_property(script, what, property, error);
  script.pop();
  if (parsed) style = property.release();
  return parsed;
}

bool read_keywords(ThemeScript &script, HTheme &theme, std::string &error) {
  if (!script.expect_table("Keywords", error)) return false;
  const int count = script.entry_count();
  // One slot more than there are entries, so the array ends with a null pointer and an empty table
  // still asks for a non-zero size. The loop below writes one slot for each value, so entry_count
  // and for_each_value have to agree on the number.
  theme.keywords = static_cast<HThemeProperty **>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(HThemeProperty *)));
  if (theme.keywords == nullptr) {
    error = "out of memory";
    return false;
  }
  const bool read = script.for_each_value(
      [&] {
        // Messages count from 1 as Lua does, so a fault in slot 0 is reported as "Keywords[1]".
        const std::string what = "Keywords[" + std::to_string(theme.keywords_count + 1) + "]";
        if (!read_style(script, what, theme.keywords[theme.keywords_count], error)) return false;
        // Raised only after the style is stored, so the count covers filled slots alone, even when
        // a later entry fails.
        ++theme.keywords_count;
        return true;
      },
      error);
  script.pop();
  return read;
}

// An unset global is no error and leaves `field` as it was; only a value that cannot be read as
// text fails.
bool read_optional_text(ThemeScript &script, const char *name, char *&field, std::string &error) {
  if (!script.push_global(name)) return true;
  std::string text;
  if (!script.pop_text(name, text, error)) return false;
  field = ::strdup(text.c_str());
  return true;
}

// Fills the record step by step and stops at the first error, leaving a partial record for the
// caller to free.
bool fill_record(ThemeScript &script, HTheme &theme, const std::string &canonical, std::string &error) {
  if (!read_optional_text(script, "Name", theme.name, error)) return false;
  if (theme.name == nullptr) theme.name = ::strdup(fallback_name(canonical).c_str());
  if (!read_optional_text(script, "Description", theme.desc, error)) return false;
  theme.path = ::strdup(canonical.c_str());
  // The two flags are tested separately, so a theme in the base16 folder inside the themes folder
  // sets both. Both tests need the resolved path, because lies_in resolves only the folder.
  theme.standard = lies_in(canonical, theme_path("", false)) ? 1 : 0;
  theme.base16 = lies_in(canonical, theme_path("", true)) ? 1 : 0;
  if (!read_appearance(script, theme.appearance, error)) return false;
  // The table pairs each global's name with the record member that takes it. A style the theme
  // does not define is skipped and its member left alone.
  for (const auto &style : kThemeStyleFields) {
    if (script.push_global(style.key) && !read_style(script, style.key, theme.*style.field, error)) return false;
  }
  return !script.push_global("Keywords") || read_keywords(script, theme, error);
}

}  // namespace

// Used for the single record and for the list entries alike. Other words are passed over, so
// "dark", "base16", "light" in that order ends as 1, but an entry that is not text fails the whole
// theme.
bool read_appearance(ThemeScript &script, int32_t &appearance, std::string &error) {
  if (!script.push_global("Categories")) return true;
  if (!script.expect_table("Categories", error)) return false;
  const bool read = script.for_each_value(
      [&] {
        std::string word;
        if (!script.pop_text("Categories entry", word, error)) return false;
        if (word == "light") appearance = 1;
        if (word == "dark") appearance = 2;
        return true;
      },
      error);
  script.pop();
  return read;
}

// Each call has its own script state, so globals set by one theme cannot show up in the next. The
// owning pointer frees the record if filling it fails, and release() hands it to the caller on
// success.
HTheme *evaluate_theme_file(const std::string &canonical, std::string &error) {
  ThemeScript script;
  if (!script.run(canonical, first_data_folder(), error)) return nullptr;
  ThemePointer theme(allocate_theme());
  if (!theme) {
    error = "out of memory";
    return nullptr;
  }
  if (!fill_record(script, *theme, canonical, error)) return nullptr;
  return theme.release();
}

HTheme *read_theme(const std::string &name_or_path) {
  const auto found = find_theme_file(name_or_path);
  if (!found) return nullptr;
  // Resolved before the file is run, so the record's path, its fallback name and its folder flags
  // all describe the file a link points to.
  const auto canonical = platform::canonical_path(*found);
  if (!canonical) return nullptr;
  std::string error;
  HTheme *theme = evaluate_theme_file(*canonical, error);
  // Only a file that was found but could not be evaluated is logged; an unknown name or a path
  // that does not resolve gives null silently.
  if (theme == nullptr) {
    library_log().error("Unable to parse lua file '%{public}s: %{public}s.'", canonical->c_str(), error.c_str());
  }
  return theme;
}

}  // namespace sorvane::tintara

// `status` and `release` are optional. The release function is set before the lookup, so the
// caller has it even when the result is null; a null name counts as a failure with status 1.
HTheme *sorvane::tintara::entries::highlight_get_theme2(const char *name_or_path, int *status,
                                                       HThemeReleaseFunc *release) {
  if (release != nullptr) *release = sorvane::tintara::release_theme;
  HTheme *theme = name_or_path != nullptr ? sorvane::tintara::read_theme(name_or_path) : nullptr;
  if (status != nullptr) *status = theme != nullptr ? 0 : 1;
  return theme;
}

// The record is valid only during the callback, since it is released straight afterwards. On
// failure the callback still runs, with a null theme and status 1.
int sorvane::tintara::entries::highlight_get_theme(const char *name_or_path, void *context, HThemeCallback callback) {
  int status = 0;
  HThemeReleaseFunc release = nullptr;
  HTheme *theme = ::highlight_get_theme2(name_or_path, &status, &release);
  if (callback != nullptr) callback(context, theme, status);
  if (release != nullptr) release(theme);
  return status;
}
