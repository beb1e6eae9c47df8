// The log's variables are read once: a process that logs in a loop must not
// pay for three environment look-ups per message.
#include "platform/log/environment.hpp"

#include "platform/log/log.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace sorvane::platform::log {

namespace {

// One word, so that any thread sees either no reading or a whole one.
enum Bits : unsigned { kRead = 1u, kStderr = 2u, kDebug = 4u, kPrivate = 8u };

std::atomic<unsigned> &stored_bits() {
  static std::atomic<unsigned> bits{0};
  return bits;
}

bool env_is(const char *name, const char *value) {
  const char *actual = std::getenv(name);
  return actual != nullptr && std::strcmp(actual, value) == 0;
}

unsigned read_bits() {
  unsigned bits = kRead;
  if (env_is("SORVANE_LOG", "stderr")) bits |= kStderr;
  if (env_is("SORVANE_LOG_LEVEL", "debug")) bits |= kDebug;
  if (env_is("SORVANE_LOG_PRIVATE", "1")) bits |= kPrivate;
  return bits;
}

}  // namespace

Environment environment() {
  unsigned bits = stored_bits().load(std::memory_order_acquire);
  if ((bits & kRead) == 0) {
    bits = read_bits();
    stored_bits().store(bits, std::memory_order_release);
  }
  return Environment{(bits & kStderr) != 0, (bits & kDebug) != 0, (bits & kPrivate) != 0};
}

void reread_environment() { stored_bits().store(0, std::memory_order_release); }

bool private_values_shown() { return environment().shows_private; }

}  // namespace sorvane::platform::log
