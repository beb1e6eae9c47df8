// The current theme and the theme's style sheet.
#include "tintara/data_dir.hpp"
#include "tintara/engine_errors.hpp"
#include "tintara/generator.hpp"
#include "tintara/library_log.hpp"
#include "tintara/text.hpp"
#include "tintara/theme_paths.hpp"
#include "tintara/theme_reader.hpp"
#include "tintara/theme_records.hpp"
#include "tintara/theme_text.hpp"
#include "tintara/tintara.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace {

namespace fs = std::filesystem;

// A theme is Lua code that the engine runs, so only a text with "/" is ever
// taken as a file path; a bare name always comes from the data folders.
std::string theme_path_for(const std::string &name_or_path) {
  if (name_or_path.find('/') != std::string::npos && tintara::file_exists(name_or_path)) return name_or_path;
  std::string name = name_or_path;
  if (!tintara::ends_with(name, ".theme")) name += ".theme";
  return tintara::data_dir().theme_path(name);
}

// A theme from anywhere but the engine's own data is code from outside: the
// engine, whose Lua has every library, gets only the tables that the theme
// leaves when it runs in the sandbox, written out as plain values.
bool write_plain_theme(const std::string &path, const std::string &file, std::string &error) {
  const std::optional<std::string> canonical = tintara::canonical_path(path);
  if (!canonical) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::unique_ptr<HTheme, void (*)(HTheme *)> theme(tintara::evaluate_theme_file(*canonical, error),
                                                    tintara::release_theme);
  if (!theme) {
    error = "Unable to parse lua file '" + *canonical + ": " + error + ".'";
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << tintara::theme_file_text(*theme, tintara::ThemeText::as_read);
  out.close();
  if (!out) error = "cannot write " + file;
  return static_cast<bool>(out);
}

// The engine loads a theme only from a file whose name ends in ".theme", so the
// theme goes under such a name into a folder of the generator's own. The file
// also keeps the theme as it was when it was set, as a loaded theme would be,
// whatever later happens to the original or to the current folder.
bool engine_theme_file(tintara::Generator &generator, const std::string &path, std::string &file, std::string &error) {
  if (!generator.theme_folder) generator.theme_folder = std::make_unique<tintara::PrivateFolder>();
  if (!generator.theme_folder->ok()) {
    error = "cannot make a temporary folder for " + path;
    return false;
  }
  file = generator.theme_folder->path() + "/current.theme";
  if (!tintara::in_engine_data(path)) return write_plain_theme(path, file, error);
  std::error_code failure;
  fs::copy_file(path, file, fs::copy_options::overwrite_existing, failure);
  if (failure) error = "cannot open " + path + ": " + failure.message();
  return !failure;
}

// What the engine said of a theme file as it was: a render sets its theme
// again and again, and asking the engine costs a process each time.
struct ThemeCheck {
  std::string engine;
  std::uintmax_t size = 0;
  fs::file_time_type modified;
  std::string error;  // empty: the theme loads
};

std::map<std::string, ThemeCheck> &theme_checks() {
  static std::map<std::string, ThemeCheck> checks;
  return checks;
}

// The engine's verdict on the theme (a copy of it at `file`): empty when it
// loads, else its reason.
std::string check_theme(const std::string &path, const std::string &file) {
  std::error_code failure;
  const auto size = fs::file_size(path, failure);
  const auto modified = failure ? fs::file_time_type() : fs::last_write_time(path, failure);
  if (!failure) {
    const auto known = theme_checks().find(path);
    if (known != theme_checks().end() && known->second.engine == tintara::engine::program() &&
        known->second.size == size && known->second.modified == modified)
      return known->second.error;
  }
  tintara::ChildResult check = tintara::engine::run({"--print-style", "--stdout", "--config-file=" + file});
  std::string error;
  if (!check.succeeded()) {
    // The engine names the copy; the caller knows the theme by its own path.
    error = tintara::engine_message(check.err);
    for (auto at = error.find(file); at != std::string::npos; at = error.find(file, at + path.size())) {
      error = error.substr(0, at) + path + error.substr(at + file.size());
    }
    if (error.empty()) error = check.timed_out ? "the theme took too long to load: " + path : "cannot load " + path;
  }
  // A run that timed out says nothing about the file: ask again next time.
  if (!failure && !check.timed_out) theme_checks()[path] = ThemeCheck{tintara::engine::program(), size, modified, error};
  return error;
}

// Loads the theme into the generator; false with the engine's reason.
bool init_theme(tintara::Generator &generator, const std::string &path, std::string &error) {
  generator.theme_name = path;
  generator.theme_loaded = false;
  if (!tintara::file_exists(path)) {
    error = "cannot open " + path + ": " + std::strerror(ENOENT);
    return false;
  }
  std::string file;
  if (!engine_theme_file(generator, path, file, error)) return false;
  error = check_theme(path, file);
  if (!error.empty()) return false;
  generator.theme_file = file;
  generator.theme_loaded = true;
  return true;
}

// Every "background-color:#rrggbb;" becomes the replacement, taken literally.
std::string replace_backgrounds(const std::string &style, const std::string &replacement) {
  static const std::regex background("background-color:#[a-f0-9]{6};", std::regex::ECMAScript);
  std::string out;
  std::string::size_type copied = 0;
  for (auto match = std::sregex_iterator(style.begin(), style.end(), background); match != std::sregex_iterator();
       ++match) {
    out.append(style, copied, static_cast<std::string::size_type>(match->position()) - copied);
    out += replacement;
    copied = static_cast<std::string::size_type>(match->position() + match->length());
  }
  out.append(style, copied);
  return out;
}

// The engine's style sheet for the generator, without its version comment.
bool style_definition(const tintara::Generator &generator, std::string &style) {
  tintara::ChildResult run = tintara::engine::run(generator.style_sheet_options());
  if (!run.succeeded()) {
    tintara::library_log().error("Cannot make the style sheet: %{public}s", tintara::engine_message(run.err));
    return false;
  }
  std::string::size_type first_line_end = run.out.find('\n');
  style = first_line_end == std::string::npos ? std::string() : run.out.substr(first_line_end + 1);
  // The engine quotes the font as one family name; the font text is handed
  // through as given, so that a list of families stays a list.
  if (!generator.base_font.empty()) {
    const std::string quoted = "font-family:'" + generator.base_font + "';";
    if (std::string::size_type at = style.find(quoted); at != std::string::npos) {
      style = style.substr(0, at) + "font-family:" + generator.base_font + ";" + style.substr(at + quoted.size());
    }
  }
  return true;
}

}  // namespace

extern "C" int highlight_set_current_theme(const char *name_or_path) {
  if (name_or_path == nullptr || *name_or_path == '\0') return 1;
  std::string path = theme_path_for(name_or_path);
  tintara::Generator *generator = tintara::generator_on_demand();
  if (generator == nullptr) return 1;
  std::string error;
  if (init_theme(*generator, path, error)) {
    tintara::library_log().debug("Using theme `%{public}s`.", path);
    return 0;
  }
  tintara::library_log().error("%{public}s", error);
  // Standard error, not standard output: a page may be written to standard output.
  std::fprintf(stderr, "ERROR FOR theme %s\n", path.c_str());
  return 1;
}

extern "C" const char *highlight_get_current_theme(void) {
  return tintara::generator() ? tintara::generator()->theme_name.c_str() : nullptr;
}

extern "C" char *highlight_format_style2(int *exit, const char *background) {
  int ignored_status = 0;
  if (exit == nullptr) exit = &ignored_status;
  *exit = 1;
  tintara::Generator *generator = tintara::generator_on_demand();
  std::string style;
  if (generator == nullptr || !style_definition(*generator, style)) return nullptr;
  if (background != nullptr) {
    style = replace_backgrounds(style, *background == '\0' ? std::string() : "background-color: " + std::string(background) + ";");
  }
  char *copy = tintara::copy_to_c(style);
  if (copy != nullptr) *exit = 0;
  return copy;
}

extern "C" void highlight_format_style(void *context, HFormatStyleCallback callback, const char *background) {
  int status = 0;
  char *style = highlight_format_style2(&status, background);
  if (callback != nullptr) callback(context, style, status);
  std::free(style);
}
