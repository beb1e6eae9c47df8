// A theme file run in a sandboxed Lua state of its own, with the engine's
// globals that themes may test, and strict readers of the globals it leaves.
#pragma once

#include "tintara/lua_sandbox.hpp"

#include <functional>
#include <string>

namespace sorvane::tintara {

// The readers below return false, with the reason in `error`, when the file
// cannot be run or a value has another kind than the reader expects; the
// stack is then as the reader found it, less the value it was to pop.
class ThemeScript {
 public:
  explicit ThemeScript(SandboxLimits limits = {});
  ThemeScript(const ThemeScript &) = delete;
  ThemeScript &operator=(const ThemeScript &) = delete;

  // Runs the file at `path`; `data_folder` fills the engine's HL_LANG_DIR.
  bool run(const std::string &path, const std::string &data_folder, std::string &error);

  // Pushes the global `name` when it is set (true) or leaves the stack as it
  // was (false).
  bool push_global(const char *name);
  // The value at the top of the stack, popped. `what` names it in errors.
  bool pop_text(const std::string &what, std::string &value, std::string &error);
  bool pop_boolean(const std::string &what, bool &value, std::string &error);
  // Checks that the top of the stack is a table; it stays on the stack.
  bool expect_table(const std::string &what, std::string &error);
  // Pushes each value of the table at the top of the stack in the engine's
  // key order (by kind name, numbers ascending, texts in byte order) and calls
  // `visit`, which must pop it; a visit that fails (false, with its reason in
  // `error`) ends the walk. The table stays on the stack.
  bool for_each_value(const std::function<bool()> &visit, std::string &error);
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
