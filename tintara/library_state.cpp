// Library state: the log handle, the data directory and the one generator.
#include "platform/files/canonical_path.hpp"
#include "platform/product.h"
#include "tintara/data_dir.hpp"
#include "tintara/entries.hpp"
#include "tintara/generator.hpp"
#include "tintara/library_log.hpp"
#include "tintara/render_time.hpp"
#include "tintara/text.hpp"
#include "tintara/tintara.h"

#include <cstdlib>
#include <memory>
#include <optional>

// Read when a generator is created; a later change takes effect only with the next init.
bool inlineCSS = false;
bool formattingEnabled = false;

namespace sorvane::tintara {

const sorvane::platform::log::Handle &library_log() {
  static const sorvane::platform::log::Handle handle(SORVANE_BUNDLE_IDENTIFIER, "libtintara");
  return handle;
}

namespace {

// The log handle first, the data directory second, when the library is loaded.
[[maybe_unused]] const bool loaded = [] {
  library_log();
  data_dir();
  return true;
}();

}  // namespace

}  // namespace sorvane::tintara

using sorvane::tintara::generator;

void sorvane::tintara::entries::highlight_init(const char *path) {
  if (path == nullptr) return;
  const std::optional<std::string> resolved = sorvane::platform::canonical_path(path);
  if (!resolved) return;  // a folder that cannot be resolved adds nothing
  std::string folder = *resolved;
  if (!sorvane::tintara::ends_with(folder, "/")) folder += '/';
  sorvane::tintara::library_log().debug("Initializing search dirs with `%{public}s`.", folder);
  sorvane::tintara::data_dir().init_search_directories(folder);
  sorvane::tintara::data_dir().load_file_type_config("filetypes");
}

void sorvane::tintara::entries::highlight_release_generator() { generator().reset(); }

int sorvane::tintara::entries::highlight_init_generator() {
  highlight_release_generator();
  sorvane::tintara::library_log().debug("Init generator.");
  auto fresh = std::make_unique<sorvane::tintara::Generator>();
  fresh->inline_css = inlineCSS;
  generator() = std::move(fresh);
  // A new generator is a new render, with the whole of its engine time.
  sorvane::tintara::render_time().start();
  // No indentation scheme is named, so the engine's reformatting stays off.
  formattingEnabled = false;
  return 0;
}

char *sorvane::tintara::entries::highlight_get_current_font() {
  return generator() ? sorvane::tintara::copy_to_c(generator()->base_font) : nullptr;
}

void sorvane::tintara::entries::highlight_set_current_font_size(const char *size) {
  if (generator() && size != nullptr) generator()->base_font_size = size;
}

void sorvane::tintara::entries::highlight_set_current_font(const char *font, const char *size) {
  if (!generator() || font == nullptr) return;
  generator()->base_font = font;
  if (size != nullptr) highlight_set_current_font_size(size);
}

char *sorvane::tintara::entries::highlight_get_current_font_size() {
  return generator() ? sorvane::tintara::copy_to_c(generator()->base_font_size) : nullptr;
}

int sorvane::tintara::entries::highlight_get_print_line_numbers() {
  return generator() && generator()->line_numbers ? 1 : 0;
}

void sorvane::tintara::entries::highlight_set_print_line_numbers(int on) {
  if (!generator()) return;
  generator()->line_numbers = on > 0;
  generator()->line_number_start = 1;
}

void sorvane::tintara::entries::highlight_set_formatting_mode(int line_length, int tab_spaces) {
  if (!generator()) return;
  sorvane::tintara::Generator &g = *generator();
  sorvane::tintara::WrapMode mode =
      line_length > 0 ? sorvane::tintara::WrapMode::simple : sorvane::tintara::WrapMode::none;
  // The engine keeps its pre-formatting when asked for neither wrapping nor tabs.
  if (mode == sorvane::tintara::WrapMode::none && tab_spaces <= 0) return;
  g.wrap_mode = mode;
  g.wrap_width = g.line_numbers ? line_length - g.line_number_width : line_length;
  g.tab_spaces = tab_spaces;
}
