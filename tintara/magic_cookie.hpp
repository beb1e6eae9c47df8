// One libmagic cookie for one call: opened, loaded, used once and closed.
#pragma once

#include <magic.h>

#include <memory>
#include <optional>
#include <string>

namespace tintara {

struct MagicCookieCloser {
  void operator()(magic_t cookie) const { magic_close(cookie); }
};
using MagicCookie = std::unique_ptr<std::remove_pointer_t<magic_t>, MagicCookieCloser>;

// A cookie with the database at `database` (libmagic's default for NULL)
// loaded, or nothing after the failure has been logged.
MagicCookie open_magic(int flags, const char *database);

// Logs libmagic's error text of `cookie` (which may be NULL).
void log_magic_error(magic_t cookie);

}  // namespace tintara
