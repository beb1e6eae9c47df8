// A Lua 5.4 state for running data files written as Lua (the file-type
// mapping, themes). Such files are outside input: the state has only the base,
// string, table and math libraries, without the base functions that reach
// files or load code, takes text chunks only (precompiled chunks are not
// checked by Lua and can crash it), and a run is bounded in instructions and
// memory so that a hostile file can neither hang the caller nor exhaust it.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace tintara {

struct SandboxLimits {
  long instructions = 20'000'000;
  std::size_t memory_bytes = 64u << 20;
};

class LuaSandbox {
 public:
  explicit LuaSandbox(SandboxLimits limits = {});
  LuaSandbox(const LuaSandbox &) = delete;
  LuaSandbox &operator=(const LuaSandbox &) = delete;

  // Runs the file as a text chunk within the limits; false with the Lua
  // error text in `error`. Afterwards the state is no longer bounded: what
  // the caller reads from it is bounded by what the file built, and a memory
  // error outside a protected call would abort the process.
  bool run_file(const std::string &path, std::string &error);

  // Null when the state could not be made.
  lua_State *state() const { return state_.get(); }

  // Bookkeeping of memory and instructions, reached from Lua's callbacks.
  struct Budget {
    std::size_t used = 0;
    std::size_t memory_limit = 0;  // 0: unbounded
    long instructions_left = 0;
  };

 private:
  SandboxLimits limits_;
  std::unique_ptr<Budget> budget_;
  struct Closer {
    void operator()(lua_State *state) const { lua_close(state); }
  };
  std::unique_ptr<lua_State, Closer> state_;
};

}  // namespace tintara
