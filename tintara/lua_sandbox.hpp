// A Lua 5.4 state for reading data files written as Lua (the file-type mapping,
// themes): only the base, string, table and math libraries, without the base
// functions that reach files or load code, and budgets of instructions and
// memory so that a hostile file can neither hang the caller nor exhaust it.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>

namespace tintara {

class LuaSandbox {
 public:
  LuaSandbox();
  LuaSandbox(const LuaSandbox &) = delete;
  LuaSandbox &operator=(const LuaSandbox &) = delete;

  // Runs the file's text as a chunk; false with the Lua error text in `error`.
  bool run_file(const std::string &path, std::string &error);
  bool run_text(const std::string &text, const std::string &chunk_name, std::string &error);

  lua_State *state() const { return state_.get(); }

 private:
  size_t memory_in_use_ = 0;
  struct Closer {
    void operator()(lua_State *state) const { lua_close(state); }
  };
  std::unique_ptr<lua_State, Closer> state_;
};

}  // namespace tintara
