// Feeds arbitrary files to the readers of theme and file-type mapping files,
// which run them in libtintara's Lua sandbox. Every input is read as both. A
// theme that reads is also written out as the plain tables the engine gets,
// and that text must read back to itself.
#include "platform/c_owner.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/theme_reader.hpp"
#include "tintara/theme_records.hpp"
#include "tintara/theme_text.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path make_folder() {
  char pattern[] = "/tmp/sorvane-fuzz-data-XXXXXX";
  fs::path folder = ::mkdtemp(pattern);
  ::setenv("HOME", folder.c_str(), 1);
  ::unsetenv("HIGHLIGHT_DATADIR");
  return folder;
}

const fs::path &folder() {
  static const fs::path instance = make_folder();
  return instance;
}

void remove_folder() {
  std::error_code ignored;
  fs::remove_all(folder(), ignored);
}

void write(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

using Theme = sorvane::platform::COwner<HTheme, sorvane::tintara::release_theme>;

Theme evaluate(const fs::path &path) {
  std::string error;
  return Theme(sorvane::tintara::evaluate_theme_file(path.string(), error));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  folder();
  std::atexit(remove_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);

  write(folder() / "filetypes.conf", text);
  sorvane::tintara::DataDir mapping;
  mapping.init_search_directories(folder().string());
  mapping.load_file_type_config("filetypes");

  const fs::path theme_file = folder() / "input.theme";
  write(theme_file, text);
  const Theme theme = evaluate(theme_file);
  if (!theme) return 0;
  const std::string plain = sorvane::tintara::theme_file_text(*theme, sorvane::tintara::ThemeText::as_read);
  const fs::path plain_file = folder() / "plain.theme";
  write(plain_file, plain);
  const Theme again = evaluate(plain_file);
  if (!again || sorvane::tintara::theme_file_text(*again, sorvane::tintara::ThemeText::as_read) != plain) std::abort();
  return 0;
}
