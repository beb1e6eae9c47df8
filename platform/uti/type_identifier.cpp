/*
 * Sorts a path into folder, text bundle or plain data with one stat call and, for folders, a look
 * at the name.
 */
#include "platform/uti/type_identifier.hpp"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace sorvane::platform {

namespace {

bool has_bundle_extension(const std::filesystem::path &path) {
  std::string name = path.filename().string();
  // A trailing slash leaves the filename empty, so "Notes.textbundle/" is judged by its parent
  // part, "Notes.textbundle".
  if (name.empty()) name = path.parent_path().filename().string();
  constexpr std::string_view suffix = ".textbundle";
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::optional<std::string> type_identifier(const std::filesystem::path &path) {
  struct stat info{};
  // stat follows symbolic links, so a dangling link gives none too.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  if (!S_ISDIR(info.st_mode)) return kDataType;
  return has_bundle_extension(path) ? kTextBundleType : kFolderType;
}

}  // namespace sorvane::platform
