/*
 * Passing null makes realpath allocate a buffer of the needed size, which is copied into the
 * returned string.
 */
#include "platform/files/canonical_path.hpp"

#include "platform/heap_text.hpp"

#include <cstdlib>

namespace sorvane::platform {

std::optional<std::string> canonical_path(const std::filesystem::path &path) {
  const HeapText resolved(::realpath(path.c_str(), nullptr));
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

}  // namespace sorvane::platform
