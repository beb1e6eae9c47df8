#include "tintara/magic_cookie.hpp"

#include "platform/c_owner.hpp"
#include "tintara/library_log.hpp"

#include <map>
#include <mutex>
#include <utility>

namespace sorvane::tintara {
namespace {

using MagicCookie = sorvane::platform::COwner<std::remove_pointer_t<magic_t>, magic_close>;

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

// A database that fails to load is tried again at the next call.
struct Cookies {
  std::mutex turn;
  std::map<std::pair<int, std::string>, MagicCookie> open;
};

Cookies &cookies() {
  static Cookies *kept = new Cookies;  // lives until the process ends
  return *kept;
}

}  // namespace

std::optional<std::string> ask_magic(int flags, const char *database, const std::function<const char *(magic_t)> &ask) {
  Cookies &all = cookies();
  std::lock_guard<std::mutex> lock(all.turn);
  // NULL and "" differ for libmagic; no database path starts with a NUL byte.
  const std::pair<int, std::string> key{flags, database != nullptr ? std::string(database) : std::string(1, '\0')};
  MagicCookie &cookie = all.open[key];
  if (!cookie) cookie = open_magic(flags, database);
  if (!cookie) return std::nullopt;
  const char *answer = ask(cookie.get());
  if (answer == nullptr) {
    log_magic_error(cookie.get());
    return std::nullopt;
  }
  return std::string(answer);
}

}  // namespace sorvane::tintara
