// The current theme and the theme's style sheet.
#include "platform/bounded_cache.hpp"
#include "platform/c_owner.hpp"
#include "platform/files/canonical_path.hpp"
#include "platform/files/regular_file.hpp"
#include "tintara/content_identity.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/engine_errors.hpp"
#include "tintara/engine_theme.hpp"
#include "tintara/entries.hpp"
#include "tintara/generator.hpp"
#include "tintara/library_log.hpp"
#include "tintara/lua_sandbox.hpp"
#include "tintara/memory_bounds.hpp"
#include "tintara/pattern.hpp"
#include "tintara/text.hpp"
#include "tintara/theme_ahead.hpp"
#include "tintara/theme_paths.hpp"
#include "tintara/theme_reader.hpp"
#include "tintara/theme_records.hpp"
#include "tintara/theme_text.hpp"
#include "tintara/tintara.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A theme is Lua code that the engine runs, so only a text with "/" is ever
// taken as a file path; a bare name always comes from the data folders.
std::string theme_path_for(const std::string &name_or_path) {
  if (name_or_path.find('/') != std::string::npos && sorvane::tintara::file_exists(name_or_path)) return name_or_path;
  std::string name = name_or_path;
  if (!sorvane::tintara::ends_with(name, ".theme")) name += ".theme";
  return sorvane::tintara::data_dir().theme_path(name);
}

// The engine writes a theme's description into a comment of the style sheet,
// which the page holds in a style element: a description from outside must
// neither end the comment (and add rules of its own) nor the element (and
// add markup).
void make_description_inert(HTheme &theme) {
  if (theme.desc == nullptr) return;
  std::string description = theme.desc;
  for (char &c : description) {
    if (c == '<' || c == '>') c = ' ';
  }
  for (auto at = description.find("*/"); at != std::string::npos; at = description.find("*/", at)) {
    description.replace(at, 2, "* /");
  }
  char *copy = ::strdup(description.c_str());
  if (copy == nullptr) return;
  std::free(theme.desc);
  theme.desc = copy;
}

// A theme from anywhere but the engine's own data is code from outside: the
// engine, whose Lua has every library, gets only the tables that the theme
// leaves when it runs in the sandbox, written out as plain values.
bool plain_theme_text(const std::string &path, std::string &text, std::string &error) {
  const std::optional<std::string> canonical = sorvane::platform::canonical_path(path);
  if (!canonical) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  const sorvane::platform::COwner<HTheme, sorvane::tintara::release_theme> theme(
      sorvane::tintara::evaluate_theme_file(*canonical, error));
  if (!theme) {
    error = "Unable to parse lua file '" + *canonical + ": " + error + ".'";
    return false;
  }
  make_description_inert(*theme);
  text = sorvane::tintara::theme_file_text(*theme, sorvane::tintara::ThemeText::as_read);
  return true;
}

// The text the engine is given for the theme file at `path`.
bool engine_theme_text(const std::string &path, std::string &text, std::string &error) {
  // The engine's own theme, of no more bytes than the sandbox would read.
  if (sorvane::tintara::in_engine_data(path)) {
    return sorvane::platform::read_regular_file(path, sorvane::tintara::SandboxLimits{}.file_bytes, text, error);
  }
  return plain_theme_text(path, text, error);
}

// What the engine said of a theme text: a render sets its theme again and
// again, and asking the engine costs a process each time. The verdict belongs
// to the text and to the program that gave it; it keeps the text's file, so
// that the next document hands the engine the same file.
using VerdictKey = std::pair<std::string, std::string>;  // program, theme text identity

struct Verdict {
  std::shared_ptr<const sorvane::tintara::EngineTheme> theme;
  bool loads = false;
  std::string message;  // the engine's, naming the file it was given
  std::string file;     // that file
};

sorvane::platform::BoundedCache<VerdictKey, Verdict> &theme_verdicts() {
  static auto *verdicts = new sorvane::platform::BoundedCache<VerdictKey, Verdict>(
      sorvane::tintara::memory::kThemeVerdicts);  // lives until the process ends
  return *verdicts;
}

// Why the theme at `path` does not load: the engine names its copy, the caller
// knows the theme by its own path (and the same text may lie at several).
std::string failure_reason(const Verdict &verdict, const std::string &path) {
  std::string error = verdict.message;
  const std::string &file = verdict.file;
  for (auto at = file.empty() ? std::string::npos : error.find(file); at != std::string::npos;
       at = error.find(file, at + path.size())) {
    error = error.substr(0, at) + path + error.substr(at + file.size());
  }
  return error.empty() ? "cannot load " + path : error;
}

VerdictKey verdict_key(const std::string &text) {
  return {sorvane::tintara::engine::program(), sorvane::tintara::content_identity(text)};
}

// The theme verdicts are asked for by a render and, beside its colouring, by
// the judging of the theme it is about to make current.
std::mutex &verdicts_mutex() {
  static auto *mutex = new std::mutex;  // lives until the process ends
  return *mutex;
}

// The engine's verdict on the theme text of the file at `path`, through the
// theme of that text when one is given; false with the reason when it does
// not load.
bool check_theme(const std::string &path, const std::string &text,
                 std::shared_ptr<const sorvane::tintara::EngineTheme> &theme, std::string &error) {
  std::lock_guard lock(verdicts_mutex());
  const VerdictKey key = verdict_key(text);
  if (const Verdict *known = theme_verdicts().find(key)) {
    theme = known->theme;
    if (!known->loads) error = failure_reason(*known, path);
    return known->loads;
  }
  if (!theme) theme = sorvane::tintara::EngineTheme::of_text(text, error);
  if (!theme) return false;
  Verdict verdict{theme, false, {}, theme->file()};
  sorvane::tintara::ChildResult check =
      sorvane::tintara::engine::run({"--print-style", "--stdout", "--config-file=" + verdict.file});
  // A run that timed out says nothing about the theme: ask again next time.
  if (check.timed_out) {
    error = "the theme took too long to load: " + path;
    return false;
  }
  verdict.loads = check.succeeded();
  if (!verdict.loads) verdict.message = sorvane::tintara::engine_message(check.err);
  const std::size_t cost = key.first.size() + key.second.size() + verdict.message.size() + verdict.file.size();
  theme_verdicts().put(key, verdict, cost);
  if (!verdict.loads) error = failure_reason(verdict, path);
  return verdict.loads;
}

// Loads the theme into the generator; false with the engine's reason.
bool init_theme(sorvane::tintara::Generator &generator, const std::string &path, std::string &error) {
  generator.theme_name = path;
  generator.theme.reset();
  if (!sorvane::tintara::file_exists(path)) {
    error = "cannot open " + path + ": " + std::strerror(ENOENT);
    return false;
  }
  std::string text;
  if (!engine_theme_text(path, text, error)) return false;
  std::shared_ptr<const sorvane::tintara::EngineTheme> theme;
  if (!check_theme(path, text, theme, error)) return false;
  generator.theme = std::move(theme);
  return true;
}

}  // namespace

std::shared_ptr<const sorvane::tintara::EngineTheme> sorvane::tintara::theme_to_judge(const std::string &name_or_path,
                                                                                     std::string &path) {
  if (name_or_path.empty()) return nullptr;
  path = theme_path_for(name_or_path);
  if (!file_exists(path)) return nullptr;
  std::string text, error;
  if (!engine_theme_text(path, text, error)) return nullptr;
  {
    std::lock_guard lock(verdicts_mutex());
    if (theme_verdicts().find(verdict_key(text)) != nullptr) return nullptr;
  }
  return EngineTheme::of_text(text, error);
}

void sorvane::tintara::judge_theme(const std::string &path, const std::shared_ptr<const EngineTheme> &theme) noexcept {
  try {
    std::shared_ptr<const EngineTheme> judged = theme;
    std::string error;
    check_theme(path, theme->text(), judged, error);
  } catch (const std::exception &) {
    // Out of memory, say: making the theme current asks the engine again.
  }
}

namespace {

// Every "background-color:#rrggbb;" becomes the replacement, taken literally.
std::string replace_backgrounds(const std::string &style, const std::string &replacement) {
  static const sorvane::tintara::Pattern background("background-color:#[a-f0-9]{6};");
  return background.replace_all(style, replacement);
}

// Style sheets made, by program, options and theme text identity: every document of a
// multi-file call or of a previewer session asks for the same one.
using StyleKey = std::tuple<std::string, std::vector<std::string>, std::string>;

sorvane::platform::BoundedCache<StyleKey, std::string> &style_sheets() {
  static auto *sheets = new sorvane::platform::BoundedCache<StyleKey, std::string>(
      sorvane::tintara::memory::kStyleSheets);  // lives until the process ends
  return *sheets;
}

std::size_t style_cost(const StyleKey &key, const std::string &style) {
  std::size_t cost = std::get<0>(key).size() + std::get<2>(key).size() + style.size();
  for (const std::string &option : std::get<1>(key)) cost += option.size();
  return cost;
}

// The engine's style sheet for the generator, without its version comment.
bool engine_style_sheet(const sorvane::tintara::Generator &generator, std::string &style) {
  const std::vector<std::string> options = generator.style_sheet_options();
  // The theme counts by its text, whichever file holds it.
  std::vector<std::string> settings = options;
  std::erase_if(settings, [](const std::string &option) { return option.starts_with("--config-file="); });
  StyleKey key{sorvane::tintara::engine::program(), settings,
               generator.theme ? generator.theme->identity() : std::string()};
  if (const std::string *known = style_sheets().find(key)) {
    style = *known;
    return true;
  }
  sorvane::tintara::ChildResult run = sorvane::tintara::engine::run(options);
  if (!run.succeeded()) {
    sorvane::tintara::library_log().error("Cannot make the style sheet: %{public}s",
                                          sorvane::tintara::engine_message(run.err));
    return false;
  }
  std::string::size_type first_line_end = run.out.find('\n');
  style = first_line_end == std::string::npos ? std::string() : run.out.substr(first_line_end + 1);
  style_sheets().put(key, style, style_cost(key, style));
  return true;
}

// The style sheet with the font text handed through as given.
bool style_definition(const sorvane::tintara::Generator &generator, std::string &style) {
  if (!engine_style_sheet(generator, style)) return false;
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

int sorvane::tintara::entries::highlight_set_current_theme(const char *name_or_path) {
  if (name_or_path == nullptr || *name_or_path == '\0') return 1;
  std::string path = theme_path_for(name_or_path);
  sorvane::tintara::Generator *generator = sorvane::tintara::generator_on_demand();
  if (generator == nullptr) return 1;
  std::string error;
  if (init_theme(*generator, path, error)) {
    sorvane::tintara::library_log().debug("Using theme `%{public}s`.", path);
    return 0;
  }
  sorvane::tintara::library_log().error("%{public}s", error);
  // Standard error, not standard output: a page may be written to standard output.
  std::fprintf(stderr, "ERROR FOR theme %s\n", path.c_str());
  return 1;
}

const char *sorvane::tintara::entries::highlight_get_current_theme() {
  return sorvane::tintara::generator() ? sorvane::tintara::generator()->theme_name.c_str() : nullptr;
}

char *sorvane::tintara::entries::highlight_format_style2(int *exit, const char *background) {
  int ignored_status = 0;
  if (exit == nullptr) exit = &ignored_status;
  *exit = 1;
  sorvane::tintara::Generator *generator = sorvane::tintara::generator_on_demand();
  std::string style;
  if (generator == nullptr || !style_definition(*generator, style)) return nullptr;
  if (background != nullptr) {
    style = replace_backgrounds(style, *background == '\0' ? std::string() : "background-color: " + std::string(background) + ";");
  }
  char *copy = sorvane::tintara::copy_to_c(style);
  if (copy != nullptr) *exit = 0;
  return copy;
}

void sorvane::tintara::entries::highlight_format_style(void *context, HFormatStyleCallback callback,
                                                      const char *background) {
  int status = 0;
  char *style = ::highlight_format_style2(&status, background);
  if (callback != nullptr) callback(context, style, status);
  std::free(style);
}
