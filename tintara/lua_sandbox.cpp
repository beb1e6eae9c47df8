#include "tintara/lua_sandbox.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tintara {

namespace {

// Generous for any data file, small enough to stop an endless loop quickly.
constexpr int kInstructionBudget = 50'000'000;
constexpr int kHookEvery = 10'000;
constexpr size_t kMemoryBudget = 64u << 20;

// lua_Alloc with a ceiling: a request beyond the budget fails as "not enough memory".
void *bounded_alloc(void *budget, void *block, size_t old_size, size_t new_size) {
  size_t &in_use = *static_cast<size_t *>(budget);
  if (block == nullptr) old_size = 0;
  if (new_size == 0) {
    std::free(block);
    in_use -= old_size;
    return nullptr;
  }
  if (new_size > old_size && new_size - old_size > kMemoryBudget - in_use) return nullptr;
  void *grown = std::realloc(block, new_size);
  if (grown != nullptr) in_use = in_use - old_size + new_size;
  return grown;
}

void budget_hook(lua_State *state, lua_Debug *) {
  int *used = static_cast<int *>(*static_cast<void **>(lua_getextraspace(state)));
  *used += kHookEvery;
  if (*used > kInstructionBudget) luaL_error(state, "instruction budget exceeded");
}

void open_library(lua_State *state, const char *name, lua_CFunction open) {
  luaL_requiref(state, name, open, 1);
  lua_pop(state, 1);
}

void remove_global(lua_State *state, const char *name) {
  lua_pushnil(state);
  lua_setglobal(state, name);
}

}  // namespace

LuaSandbox::LuaSandbox() : state_(lua_newstate(bounded_alloc, &memory_in_use_)) {
  lua_State *L = state_.get();
  if (L == nullptr) return;
  open_library(L, LUA_GNAME, luaopen_base);
  open_library(L, LUA_STRLIBNAME, luaopen_string);
  open_library(L, LUA_TABLIBNAME, luaopen_table);
  open_library(L, LUA_MATHLIBNAME, luaopen_math);
  for (const char *name : {"dofile", "loadfile", "load", "require", "collectgarbage"}) remove_global(L, name);
}

bool LuaSandbox::run_file(const std::string &path, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return run_text(text.str(), "@" + path, error);
}

bool LuaSandbox::run_text(const std::string &text, const std::string &chunk_name, std::string &error) {
  lua_State *L = state_.get();
  if (L == nullptr) {
    error = "not enough memory";
    return false;
  }
  int used = 0;
  *static_cast<void **>(lua_getextraspace(L)) = &used;
  lua_sethook(L, budget_hook, LUA_MASKCOUNT, kHookEvery);
  // Text chunks only: precompiled byte code is not checked by Lua.
  bool ok = luaL_loadbufferx(L, text.data(), text.size(), chunk_name.c_str(), "t") == LUA_OK &&
            lua_pcall(L, 0, 0, 0) == LUA_OK;
  if (!ok) {
    const char *message = lua_tostring(L, -1);
    error = message ? message : "unknown Lua error";
    lua_pop(L, 1);
  }
  lua_sethook(L, nullptr, 0, 0);
  *static_cast<void **>(lua_getextraspace(L)) = nullptr;
  return ok;
}

}  // namespace tintara
