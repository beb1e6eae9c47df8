#include "tintara/magic_cookie.hpp"

#include "tintara/library_log.hpp"

namespace tintara {

void log_magic_error(magic_t cookie) {
  // magic_error answers NULL when libmagic has no text for the failure.
  const char *text = cookie != nullptr ? magic_error(cookie) : nullptr;
  library_log().error("libmagic: %{public}s", text != nullptr ? text : "no error text");
}

MagicCookie open_magic(int flags, const char *database) {
  MagicCookie cookie(magic_open(flags));
  if (!cookie) {
    log_magic_error(nullptr);
    return nullptr;
  }
  if (magic_load(cookie.get(), database) != 0) {
    log_magic_error(cookie.get());
    return nullptr;
  }
  return cookie;
}

}  // namespace tintara
