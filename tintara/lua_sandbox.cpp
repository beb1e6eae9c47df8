#include "tintara/lua_sandbox.hpp"

#include <cstdlib>

namespace tintara {

namespace {

constexpr int kHookInterval = 1000;

// lua_Alloc with a ceiling: a request beyond the limit fails as "not enough memory".
void *bounded_alloc(void *context, void *block, std::size_t old_size, std::size_t new_size) {
  auto &budget = *static_cast<LuaSandbox::Budget *>(context);
  if (block == nullptr) old_size = 0;
  if (new_size == 0) {
    std::free(block);
    budget.used -= old_size;
    return nullptr;
  }
  if (new_size > old_size && budget.memory_limit != 0 && budget.used - old_size + new_size > budget.memory_limit) {
    return nullptr;
  }
  void *grown = std::realloc(block, new_size);
  if (grown != nullptr) budget.used = budget.used - old_size + new_size;
  return grown;
}

LuaSandbox::Budget &state_budget(lua_State *state) {
  void *context = nullptr;
  lua_getallocf(state, &context);
  return *static_cast<LuaSandbox::Budget *>(context);
}

void count_instructions(lua_State *state, lua_Debug *) {
  LuaSandbox::Budget &budget = state_budget(state);
  budget.instructions_left -= kHookInterval;
  if (budget.instructions_left < 0) luaL_error(state, "instruction limit exceeded");
}

// load() that takes text chunks only.
int load_text_only(lua_State *state) {
  // An explicit nil environment differs from none, so keep the caller's count.
  const int arguments = lua_gettop(state) >= 4 ? 4 : 3;
  lua_settop(state, arguments);
  lua_pushliteral(state, "t");
  lua_replace(state, 3);
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, arguments, LUA_MULTRET);
  return lua_gettop(state);
}

void open_safe_libraries(lua_State *state) {
  static const luaL_Reg libraries[] = {
      {LUA_GNAME, luaopen_base},
      {LUA_STRLIBNAME, luaopen_string},
      {LUA_TABLIBNAME, luaopen_table},
      {LUA_MATHLIBNAME, luaopen_math},
  };
  for (const auto &library : libraries) {
    luaL_requiref(state, library.name, library.func, 1);
    lua_pop(state, 1);
  }
  for (const char *name : {"dofile", "loadfile", "require", "collectgarbage"}) {
    lua_pushnil(state);
    lua_setglobal(state, name);
  }
  lua_getglobal(state, "load");
  lua_pushcclosure(state, load_text_only, 1);
  lua_setglobal(state, "load");
}

// Loading happens inside the protected call too: its error texts are built
// on the Lua heap, which may be full.
int run_protected(lua_State *state) {
  const auto *path = static_cast<const char *>(lua_touserdata(state, 1));
  if (luaL_loadfilex(state, path, "t") != LUA_OK) lua_error(state);
  lua_call(state, 0, 0);
  return 0;
}

std::string pop_error_text(lua_State *state) {
  const char *text = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "unknown Lua error";
  std::string message = text;
  lua_pop(state, 1);
  return message;
}

}  // namespace

LuaSandbox::LuaSandbox(SandboxLimits limits) : limits_(limits), budget_(std::make_unique<Budget>()) {
  budget_->memory_limit = limits_.memory_bytes;
  state_.reset(lua_newstate(bounded_alloc, budget_.get()));
  if (state_ != nullptr) open_safe_libraries(state_.get());
}

bool LuaSandbox::run_file(const std::string &path, std::string &error) {
  lua_State *state = state_.get();
  if (state == nullptr) {
    error = "not enough memory";
    return false;
  }
  budget_->memory_limit = limits_.memory_bytes;
  budget_->instructions_left = limits_.instructions;
  lua_sethook(state, count_instructions, LUA_MASKCOUNT, kHookInterval);
  lua_pushcfunction(state, run_protected);
  lua_pushlightuserdata(state, const_cast<char *>(path.c_str()));
  const bool ok = lua_pcall(state, 1, 0, 0) == LUA_OK;
  if (!ok) error = pop_error_text(state);
  lua_sethook(state, nullptr, 0, 0);
  budget_->memory_limit = 0;
  return ok;
}

}  // namespace tintara
