// Where control goes back to C: an exported function, or a callback that a C
// library (cmark-gfm, GLib) calls. An exception must not leave C++ there: it
// would unwind through C frames that have no clean-up for it (a half-made
// parse tree, a main loop's locks) or end the process. Each such function runs
// its C++ through `at_c_boundary`, which turns whatever is thrown into the
// function's own failure value and one error message.
#pragma once

#include "platform/log/log.hpp"
#include "platform/product.h"

#include <exception>
#include <type_traits>

namespace sorvane::platform {

namespace boundary_detail {

// Inside a handler: names what was thrown. Writing the message may need memory
// that is not there; the failure value goes back all the same.
inline void log_caught(const log::Handle &log, const char *where) noexcept {
  try {
    try {
      throw;
    } catch (const std::exception &caught) {
      log.error("%{public}s failed: %{public}s", where, caught.what());
    } catch (...) {
      log.error("%{public}s failed: an exception that is not a std::exception", where);
    }
  } catch (...) {
  }
}

}  // namespace boundary_detail

// The log of callbacks in layers that have none of their own.
inline const log::Handle &callback_log() {
  static const log::Handle handle(SORVANE_BUNDLE_IDENTIFIER, "Callbacks");
  return handle;
}

// `work()`, or `failure` when it throws; `where` names the function for the log.
template <typename Work, typename Result = std::invoke_result_t<Work &>>
  requires(!std::is_void_v<Result>)
Result at_c_boundary(const log::Handle &log, const char *where, std::type_identity_t<Result> failure,
                     Work &&work) noexcept {
  static_assert(std::is_nothrow_move_constructible_v<Result>, "the failure value is handed back without throwing");
  try {
    return work();
  } catch (...) {
    boundary_detail::log_caught(log, where);
    return failure;
  }
}

// The same for a function without a result: what was thrown ends the work.
template <typename Work>
  requires std::is_void_v<std::invoke_result_t<Work &>>
void at_c_boundary(const log::Handle &log, const char *where, Work &&work) noexcept {
  try {
    work();
  } catch (...) {
    boundary_detail::log_caught(log, where);
  }
}

}  // namespace sorvane::platform
