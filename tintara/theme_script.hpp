// A theme file run in a sandboxed Lua state of its own, with the engine's
// globals that themes may test, and strict readers of the globals it leaves.
#pragma once

#include "tintara/lua_sandbox.hpp"

#include <functional>
#include <stdexcept>
#include <string>

namespace sorvane::tintara {

// Raised when the file cannot be loaded or run, or a global has another kind
// than the reader expects; what() is the reason.
class ThemeScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ThemeScript {
 public:
  // Runs the file at `path`; `data_folder` fills the engine's HL_LANG_DIR.
  ThemeScript(const std::string &path, const std::string &data_folder, SandboxLimits limits = {});
  ThemeScript(const ThemeScript &) = delete;
  ThemeScript &operator=(const ThemeScript &) = delete;

  // Pushes the global `name` when it is set (true) or leaves the stack as it
  // was (false).
  bool push_global(const char *name);
  // The value at the top of the stack, popped. `what` names it in errors.
  std::string pop_text(const std::string &what);
  bool pop_boolean(const std::string &what);
  // Checks that the top of the stack is a table; it stays on the stack.
  void expect_table(const std::string &what);
  // Pushes each value of the table at the top of the stack in the engine's
  // key order (by kind name, numbers ascending, texts in byte order) and calls
  // `visit`, which must pop it. The table stays on the stack.
  void for_each_value(const std::function<void()> &visit);
  // Number of entries of the table at the top of the stack.
  int entry_count();
  void pop();
  // Pushes the field `key` of the table at the top of the stack when it is
  // set (true), else leaves the stack alone (false).
  bool push_field(const char *key);

 private:
  LuaSandbox sandbox_;
  lua_State *state_ = nullptr;
};

}  // namespace sorvane::tintara
