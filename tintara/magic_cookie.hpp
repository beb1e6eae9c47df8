// libmagic cookies, one per set of flags and database, opened and loaded on
// first use and kept for the process: loading the database costs more than
// most lookups, and a page may look at many images.
#pragma once

#include <magic.h>

#include <functional>
#include <optional>
#include <string>

namespace sorvane::tintara {

// libmagic's answer to `ask`, put to the cookie of these flags and that
// database (libmagic's default for NULL), copied before the cookie is used
// again. Nothing, after the failure has been logged, when the cookie cannot
// be made or libmagic answers NULL. Calls from several threads take turns.
std::optional<std::string> ask_magic(int flags, const char *database, const std::function<const char *(magic_t)> &ask);

}  // namespace sorvane::tintara
