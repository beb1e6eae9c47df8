// highlight_list_themes2: every theme file of the themes folder and its
// subfolders as HThemeInfo entries, in byte order of their paths.
#include "platform/c_owner.hpp"
#include "tintara/entries.hpp"
#include "tintara/library_log.hpp"
#include "tintara/theme_paths.hpp"
#include "tintara/theme_reader.hpp"
#include "tintara/theme_records.hpp"
#include "tintara/theme_script.hpp"
#include "tintara/themes.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sorvane::tintara {
namespace {

namespace fs = std::filesystem;

using InfoPointer = sorvane::platform::COwner<HThemeInfo, release_theme_info>;

bool is_hidden(const fs::path &path) { return path.filename().string().starts_with('.'); }

// Regular files named like `pattern` in `folder` and below. Hidden entries are
// skipped and links to folders are not followed, so a link cannot loop.
std::vector<std::string> matching_files(const std::string &folder, const char *pattern) {
  // An error in opening the folder leaves the list empty, and one in stepping ends the walk with
  // the files found up to then. Errors from asking about a single entry do not end it, because
  // increment() sets `error` anew before the loop condition looks at it.
  std::vector<std::string> found;
  std::error_code error;
  const auto options = fs::directory_options::skip_permission_denied;
  fs::recursive_directory_iterator walk(folder, options, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const auto &entry = *walk;
    if (is_hidden(entry.path())) {
      // Skipping the entry alone would still let the walk descend into a hidden folder, so the
      // descent is cancelled too. A link is left out of this because the walk does not enter it
      // anyway.
      if (entry.is_directory(error) && !entry.is_symlink(error)) walk.disable_recursion_pending();
      continue;
    }
    // The question follows links, so a link to a regular file is listed like the file itself.
    if (!entry.is_regular_file(error)) continue;
    if (::fnmatch(pattern, entry.path().filename().c_str(), 0) == 0) found.push_back(entry.path().string());
  }
  return found;
}

// Fills `info` from one theme file by running it. On failure `error` holds the reason, and the
// half-filled record stays with the caller's `info`, which frees it.
bool read_entry(const std::string &path, const std::string &themes_folder, const std::string &base16_folder,
                InfoPointer &info, std::string &error) {
  info.reset(allocate_theme_info());
  if (!info) {
    error = "out of memory";
    return false;
  }
  ThemeScript script;
  if (!script.run(path, first_data_folder(), error)) return false;
  // A description is required here, whereas the reader of a single theme takes it as optional.
  if (!script.push_global("Description")) {
    error = "Description: expected string, got nil";
    return false;
  }
  std::string description;
  if (!script.pop_text("Description", description, error)) return false;
  if (!read_appearance(script, info->appearance, error)) return false;
  // The name keeps the subfolder: with the themes folder "/data/themes/", the file
  // "/data/themes/base16/ash.theme" is named "base16/ash". The std::min keeps the start within the
  // text, since substr throws when it lies past the end.
  std::string name = path.substr(std::min(themes_folder.size(), path.size()));
  if (name.ends_with(".theme")) name.erase(name.size() - std::strlen(".theme"));
  info->name = ::strdup(name.c_str());
  info->desc = ::strdup(description.c_str());
  info->path = ::strdup(path.c_str());
  info->base16 = path.starts_with(base16_folder) ? 1 : 0;
  return true;
}

// Returns 1 when no theme file is found or the array cannot be allocated. A file that cannot be
// read is only logged and left out, so the status is still 0 even if that leaves the list empty.
int list_themes(HThemeInfo ***list, int *count) {
  const std::string base16_folder = theme_path("", true);
  const std::string themes_folder = theme_path("", false);
  const std::string pattern = themes_folder + "*.theme";
  std::string folder = themes_folder;
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  auto paths = matching_files(folder, "*.theme");
  if (paths.empty()) {
    library_log().error("Could not access directory %{public}s.", pattern.c_str());
    return 1;
  }
  // A directory walk gives entries in no fixed order, so sorting is what makes the result
  // repeatable.
  std::sort(paths.begin(), paths.end());
  // One slot for each path found. Entries are packed at the front, so with 5 files of which 2
  // fail, `stored` ends at 3 and the last two slots stay null.
  auto **entries = static_cast<HThemeInfo **>(std::calloc(paths.size(), sizeof(HThemeInfo *)));
  if (entries == nullptr) return 1;
  int stored = 0;
  for (const auto &path : paths) {
    InfoPointer info;
    std::string error;
    if (read_entry(path, themes_folder, base16_folder, info, error)) {
      // From here the array owns the record; without release() it would be freed at the end of
      // this pass.
      entries[stored++] = info.release();
    } else {
      library_log().error("Failed to read '%{public}s': %{public}s", path.c_str(), error.c_str());
    }
  }
  *list = entries;
  *count = stored;
  return 0;
}

}  // namespace
}  // namespace sorvane::tintara

int sorvane::tintara::entries::highlight_list_themes2(HThemeInfo ***list, int *count,
                                                     HThemeInfoListReleaseFunc *release) {
  // The outputs are set before the arguments are checked, so a failing call still leaves an empty
  // list, a zero count and a usable release function.
  if (list != nullptr) *list = nullptr;
  if (count != nullptr) *count = 0;
  if (release != nullptr) *release = sorvane::tintara::release_theme_info_list;
  if (list == nullptr || count == nullptr) return 1;
  return sorvane::tintara::list_themes(list, count);
}

// The list lives only until the callback returns, as it is released right after; a callback must
// copy what it wants to keep. The callback also runs on failure, with the status to tell.
int sorvane::tintara::entries::highlight_list_themes(void *context, HThemeListCallback callback) {
  HThemeInfo **list = nullptr;
  int count = 0;
  HThemeInfoListReleaseFunc release = nullptr;
  const int status = ::highlight_list_themes2(&list, &count, &release);
  if (callback != nullptr) callback(context, list, count, status);
  if (release != nullptr) release(list, count);
  return status;
}
