// Internal: what the process environment asks of the log, read once.
#pragma once

namespace sorvane::platform::log {

struct Environment {
  bool mirrors_to_stderr = false;  // SORVANE_LOG=stderr
  bool records_debug = false;      // SORVANE_LOG_LEVEL=debug
  bool shows_private = false;      // SORVANE_LOG_PRIVATE=1
};

// Read with the first message of the process and kept until
// `reread_environment()`.
Environment environment();

}  // namespace sorvane::platform::log
