// magic_get_mime_by_file and magic_get_mime_by_buffer: the MIME type of a
// file by its content.
#include "tintara/entries.hpp"
#include "tintara/guessing.h"
#include "tintara/library_log.hpp"
#include "tintara/magic_cookie.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace sorvane::tintara {
namespace {

constexpr int kMimeFlags = MAGIC_MIME_TYPE | MAGIC_ERROR | MAGIC_SYMLINK;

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

char *media_type_or_null(const std::optional<std::string> &answer) {
  if (!answer || answer->empty()) return nullptr;
  if (!is_media_type(*answer)) {
    library_log().error("libmagic: %{public}s", *answer);
    return nullptr;
  }
  return ::strdup(answer->c_str());
}

// As much of the bytes as libmagic would read of a file itself, so that a
// type comes out the same either way.
std::size_t examined_length(magic_t cookie, std::size_t length) {
  std::size_t most = 0;
  if (magic_getparam(cookie, MAGIC_PARAM_BYTES_MAX, &most) != 0 || most == 0) return length;
  return std::min(length, most);
}

}  // namespace
}  // namespace sorvane::tintara

char *sorvane::tintara::entries::magic_get_mime_by_file(const char *path, const char *magic_database) {
  using namespace sorvane::tintara;
  if (path == nullptr) return nullptr;
  return media_type_or_null(
      ask_magic(kMimeFlags, magic_database, [path](magic_t cookie) { return magic_file(cookie, path); }));
}

char *sorvane::tintara::entries::magic_get_mime_by_buffer(const void *bytes, size_t length,
                                                          const char *magic_database) {
  using namespace sorvane::tintara;
  if (bytes == nullptr && length > 0) return nullptr;
  return media_type_or_null(ask_magic(kMimeFlags, magic_database, [bytes, length](magic_t cookie) {
    return magic_buffer(cookie, bytes, examined_length(cookie, length));
  }));
}
