// magic_get_mime_by_file: the MIME type of a file by its content.
#include "tintara/guessing.h"
#include "tintara/library_log.hpp"
#include "tintara/magic_cookie.hpp"

#include <cstring>
#include <string_view>

namespace tintara {
namespace {

// libmagic answers some failures with a text instead of NULL ("cannot open
// ..."), and a link with "inode/symlink": neither is a MIME type of content.
bool is_media_type(std::string_view answer) {
  const auto slash = answer.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == answer.size()) return false;
  if (answer.find('/', slash + 1) != std::string_view::npos) return false;
  if (answer.starts_with("inode/")) return false;
  for (const char c : answer) {
    const bool token = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("!#$&^_.+-/").find(c) != std::string_view::npos;
    if (!token) return false;
  }
  return true;
}

}  // namespace
}  // namespace tintara

extern "C" char *magic_get_mime_by_file(const char *path, const char *magic_database) {
  using namespace tintara;
  if (path == nullptr) return nullptr;
  MagicCookie cookie = open_magic(MAGIC_MIME_TYPE | MAGIC_ERROR | MAGIC_SYMLINK, magic_database);
  if (!cookie) return nullptr;
  const char *answer = magic_file(cookie.get(), path);
  if (answer == nullptr) {
    log_magic_error(cookie.get());
    return nullptr;
  }
  if (*answer == '\0') return nullptr;
  if (!is_media_type(answer)) {
    library_log().error("libmagic: %{public}s", answer);
    return nullptr;
  }
  return ::strdup(answer);
}
