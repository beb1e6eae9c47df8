/*
 * Takes the idle wait from the environment, or else the default.
 */
#include "portiva/idle_timeout.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace sorvane::portiva {

std::chrono::milliseconds idle_timeout() {
  const char *text = std::getenv(kIdleTimeoutVariable);
  if (text == nullptr) return kDefaultIdleTimeout;
  long long value = 0;
  const char *end = text + std::strlen(text);
  auto [last, error] = std::from_chars(text, end, value);
  // The whole text must be the number: "500ms" parses as 500 but stops before the end, so the
  // default applies.
  if (error != std::errc() || last != end || value < 1 || value > 3600000) return kDefaultIdleTimeout;
  return std::chrono::milliseconds(value);
}

}  // namespace sorvane::portiva
