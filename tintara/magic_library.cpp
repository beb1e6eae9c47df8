// libmagic's entry points as the rest of libtintara calls them, forwarded to
// the library loaded on the first call. Most runs never ask for a MIME type
// (a page without local images, highlighting without language guessing), and
// libmagic with its compression libraries is then not loaded at start-up.
// These definitions are hidden inside libtintara like all its internals.
#include "platform/dynamic/loaded_library.hpp"

#include <magic.h>

#include <cerrno>

namespace {

struct Magic {
  sorvane::platform::LoadedLibrary library{"libmagic.so.1"};
  decltype(&magic_open) open = library.symbol<decltype(magic_open)>("magic_open");
  decltype(&magic_close) close = library.symbol<decltype(magic_close)>("magic_close");
  decltype(&magic_load) load = library.symbol<decltype(magic_load)>("magic_load");
  decltype(&magic_file) file = library.symbol<decltype(magic_file)>("magic_file");
  decltype(&magic_buffer) buffer = library.symbol<decltype(magic_buffer)>("magic_buffer");
  decltype(&magic_error) error = library.symbol<decltype(magic_error)>("magic_error");
  decltype(&magic_getparam) getparam = library.symbol<decltype(magic_getparam)>("magic_getparam");

  bool complete() const { return open && close && load && file && buffer && error && getparam; }
};

// Null when libmagic or one of its entries is missing: no cookie opens then,
// so the entries below other than magic_open are never reached.
const Magic *magic() {
  static const Magic *loaded = [] {
    auto *candidate = new Magic;  // kept for good, as the library itself
    return candidate->complete() ? candidate : nullptr;
  }();
  return loaded;
}

}  // namespace

extern "C" {

magic_t magic_open(int flags) {
  if (const Magic *m = magic()) return m->open(flags);
  errno = ENOSYS;
  return nullptr;
}

void magic_close(magic_t cookie) { magic()->close(cookie); }

int magic_load(magic_t cookie, const char *database) { return magic()->load(cookie, database); }

const char *magic_file(magic_t cookie, const char *path) { return magic()->file(cookie, path); }

const char *magic_buffer(magic_t cookie, const void *bytes, size_t length) {
  return magic()->buffer(cookie, bytes, length);
}

const char *magic_error(magic_t cookie) { return magic()->error(cookie); }

int magic_getparam(magic_t cookie, int parameter, void *value) { return magic()->getparam(cookie, parameter, value); }

}  // extern "C"
