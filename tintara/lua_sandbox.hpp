// A Lua 5.4 state for running data files written as Lua (the file-type
// mapping, themes). Such files are outside input: the state has only the base,
// string, table and math libraries, without the functions that reach files,
// load code, print, set metatables (so no finalizer can run when the state
// closes) or match patterns (a pattern can backtrack for ever inside one C
// call), and without table.move and table.sort, whose C loops can outlast any
// budget. It takes text files only (precompiled chunks are not checked by Lua
// and can crash it), and every step of the state's life, closing included, is
// bounded in instructions, time and memory, so that a hostile file can
// neither hang the caller nor exhaust it.
#pragma once

#include "tintara/lua_owner.hpp"

#include <lua.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace sorvane::tintara {

struct SandboxLimits {
  long instructions = 20'000'000;
  std::chrono::milliseconds time{500};
  std::size_t memory_bytes = 48u << 20;
  std::size_t file_bytes = 4u << 20;
};

class LuaSandbox {
 public:
  explicit LuaSandbox(SandboxLimits limits = {});
  LuaSandbox(const LuaSandbox &) = delete;
  LuaSandbox &operator=(const LuaSandbox &) = delete;

  // Runs the file as a text chunk within the limits; false with the reason in
  // `error`. Afterwards the memory cap rises by a small reserve for reading
  // the results, which must allocate little (a memory error outside a
  // protected call would abort the process).
  bool run_file(const std::string &path, std::string &error);
  // The same for a text already read; `path` names it in messages.
  bool run_text(const std::string &text, const std::string &path, std::string &error);

  // Null when the state could not be made.
  lua_State *state() const { return state_.get(); }

  // Bookkeeping of memory, instructions and time, reached from Lua's callbacks.
  struct Budget {
    std::size_t used = 0;
    std::size_t memory_limit = 0;
    long instructions_left = 0;
    std::chrono::steady_clock::time_point deadline;
    bool spent = false;  // instructions or time ran out: nothing may go on running
  };

 private:
  SandboxLimits limits_;
  std::unique_ptr<Budget> budget_;
  LuaStateOwner state_;
};

}  // namespace sorvane::tintara
