// How long portiva waits for a call before it ends; the bus starts it again
// on the next one.
#pragma once

#include <chrono>

namespace sorvane::portiva {

inline constexpr std::chrono::milliseconds kDefaultIdleTimeout{60000};
// Tests shorten the wait with this variable (whole milliseconds).
inline constexpr const char *kIdleTimeoutVariable = "SORVANE_PORTIVA_IDLE_MILLISECONDS";

// The default unless the variable holds a whole number from 1 to 3600000.
std::chrono::milliseconds idle_timeout();

}  // namespace sorvane::portiva
