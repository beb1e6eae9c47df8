/*
 * Turns theme names into paths by trying the data directory's search folders in order, and tells
 * whether a path lies in a given folder. Lookups work on paths as written, while the containment
 * checks resolve links first.
 */
#include "tintara/theme_paths.hpp"

#include "platform/files/canonical_path.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/text.hpp"

#include <sys/stat.h>

#include <string_view>
#include <vector>

namespace sorvane::tintara {
namespace {

// lstat does not follow links, so a link counts as existing even when its target does not.
bool entry_exists(const std::string &path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

const std::vector<std::string> &search_folders() { return ::sorvane::tintara::data_dir().search_directories(); }

}  // namespace

// The data directory's own lookup takes regular files only; a themes folder
// must be found as well, so any kind of entry counts here.
std::string theme_path(const std::string &name, bool base16) {
  const std::string relative = std::string("themes/") + (base16 ? "base16/" : "") + name;
  for (const auto &folder : search_folders()) {
    // The parts are joined without a separator, so search folders have to end with "/".
    if (entry_exists(folder + relative)) return folder + relative;
  }
  return relative;
}

bool lies_in(const std::string &canonical, const std::string &folder) {
  const std::optional<std::string> resolved = platform::canonical_path(folder);
  // The closing "/" keeps "/data/themes-old/a.theme" from counting as inside "/data/themes".
  return resolved && canonical.starts_with(ends_with(*resolved, "/") ? *resolved : *resolved + "/");
}

bool in_engine_data(const std::string &path) {
  const std::optional<std::string> file = platform::canonical_path(path);
  return file && (lies_in(*file, "/usr/share/highlight/") || lies_in(*file, "/etc/highlight/"));
}

std::string first_data_folder() {
  const auto &folders = search_folders();
  return folders.empty() ? std::string() : folders.front();
}

std::optional<std::string> find_theme_file(const std::string &name_or_path) {
  // An argument with "/" that names no entry goes on to the lookup below, so "base16/ash" can
  // still find "themes/base16/ash.theme".
  if (name_or_path.find('/') != std::string::npos && entry_exists(name_or_path)) return name_or_path;
  std::string name = name_or_path;
  if (!ends_with(name, ".theme")) name += ".theme";
  std::string path = theme_path(name, false);
  // Checked again because theme_path also returns a path when no folder holds the name.
  if (!entry_exists(path)) return std::nullopt;
  return path;
}

}  // namespace sorvane::tintara
