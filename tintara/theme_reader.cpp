// highlight_get_theme2: one theme file, found by name or path, run in a Lua
// state of its own and read into an HTheme record.
#include "platform/heap_text.hpp"
#include "tintara/library_log.hpp"
#include "tintara/theme_paths.hpp"
#include "tintara/theme_reader.hpp"
#include "tintara/theme_records.hpp"
#include "tintara/theme_script.hpp"
#include "tintara/text.hpp"
#include "tintara/themes.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sorvane::tintara {

std::optional<std::string> canonical_path(const std::string &path) {
  const sorvane::platform::HeapText resolved(::realpath(path.c_str(), nullptr));
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

namespace {

using ThemePointer = sorvane::platform::COwner<HTheme, release_theme>;
using PropertyPointer = sorvane::platform::COwner<HThemeProperty, release_theme_property>;


// The file name without its folder and without its last extension.
std::string fallback_name(const std::string &canonical) {
  std::string name = canonical.substr(canonical.rfind('/') + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

bool starts_with(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether the canonical path lies inside the folder, which is compared as
// resolved too: a themes folder reached through a link holds the files of
// the folder it points to.
bool lies_in(const std::string &canonical, const std::string &folder) {
  const auto resolved = canonical_path(folder);
  return resolved && starts_with(canonical, ends_with(*resolved, "/") ? *resolved : *resolved + "/");
}

int32_t tri_state(ThemeScript &script, const char *key, const std::string &what) {
  if (!script.push_field(key)) return -1;
  return script.pop_boolean(what + "." + key) ? 1 : 0;
}

// Reads the style table at the top of the stack (which stays there).
HThemeProperty *parse_theme_property(ThemeScript &script, const std::string &what) {
  PropertyPointer property(static_cast<HThemeProperty *>(std::calloc(1, sizeof(HThemeProperty))));
  if (!property) throw ThemeScriptError("out of memory");
  if (script.push_field("Colour")) property->color = ::strdup(script.pop_text(what + ".Colour").c_str());
  property->bold = tri_state(script, "Bold", what);
  property->italic = tri_state(script, "Italic", what);
  property->underline = tri_state(script, "Underline", what);
  return property.release();
}

HThemeProperty *read_style(ThemeScript &script, const std::string &what) {
  script.expect_table(what);
  HThemeProperty *property = parse_theme_property(script, what);
  script.pop();
  return property;
}

void read_keywords(ThemeScript &script, HTheme &theme) {
  script.expect_table("Keywords");
  const int count = script.entry_count();
  theme.keywords = static_cast<HThemeProperty **>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(HThemeProperty *)));
  if (theme.keywords == nullptr) throw ThemeScriptError("out of memory");
  script.for_each_value([&] {
    const std::string what = "Keywords[" + std::to_string(theme.keywords_count + 1) + "]";
    theme.keywords[theme.keywords_count] = read_style(script, what);
    ++theme.keywords_count;
  });
  script.pop();
}

void fill_record(ThemeScript &script, HTheme &theme, const std::string &canonical) {
  const std::string name = script.push_global("Name") ? script.pop_text("Name") : fallback_name(canonical);
  theme.name = ::strdup(name.c_str());
  if (script.push_global("Description")) theme.desc = ::strdup(script.pop_text("Description").c_str());
  theme.path = ::strdup(canonical.c_str());
  theme.standard = lies_in(canonical, theme_path("", false)) ? 1 : 0;
  theme.base16 = lies_in(canonical, theme_path("", true)) ? 1 : 0;
  theme.appearance = read_appearance(script, 0);
  for (const auto &style : kThemeStyleFields) {
    if (script.push_global(style.key)) theme.*style.field = read_style(script, style.key);
  }
  if (script.push_global("Keywords")) read_keywords(script, theme);
}

}  // namespace

int32_t read_appearance(ThemeScript &script, int32_t appearance) {
  if (!script.push_global("Categories")) return appearance;
  script.expect_table("Categories");
  script.for_each_value([&] {
    const std::string word = script.pop_text("Categories entry");
    if (word == "light") appearance = 1;
    if (word == "dark") appearance = 2;
  });
  script.pop();
  return appearance;
}

HTheme *evaluate_theme_file(const std::string &canonical, std::string &error) {
  try {
    ThemeScript script(canonical, first_data_folder());
    ThemePointer theme(allocate_theme());
    if (!theme) throw ThemeScriptError("out of memory");
    fill_record(script, *theme, canonical);
    return theme.release();
  } catch (const std::exception &failure) {
    error = failure.what();
    return nullptr;
  }
}

HTheme *read_theme(const std::string &name_or_path) {
  const auto found = find_theme_file(name_or_path);
  if (!found) return nullptr;
  const auto canonical = canonical_path(*found);
  if (!canonical) return nullptr;
  std::string error;
  HTheme *theme = evaluate_theme_file(*canonical, error);
  if (theme == nullptr) {
    library_log().error("Unable to parse lua file '%{public}s: %{public}s.'", canonical->c_str(), error.c_str());
  }
  return theme;
}

}  // namespace sorvane::tintara

extern "C" HTheme *highlight_get_theme2(const char *name_or_path, int *status, HThemeReleaseFunc *release) {
  if (release != nullptr) *release = sorvane::tintara::release_theme;
  HTheme *theme = name_or_path != nullptr ? sorvane::tintara::read_theme(name_or_path) : nullptr;
  if (status != nullptr) *status = theme != nullptr ? 0 : 1;
  return theme;
}

extern "C" int highlight_get_theme(const char *name_or_path, void *context, HThemeCallback callback) {
  int status = 0;
  HThemeReleaseFunc release = nullptr;
  HTheme *theme = highlight_get_theme2(name_or_path, &status, &release);
  if (callback != nullptr) callback(context, theme, status);
  if (release != nullptr) release(theme);
  return status;
}
