#include "tintara/lua_sandbox.hpp"

#include "platform/files/regular_file.hpp"

#include <algorithm>
#include <cstdlib>

namespace sorvane::tintara {

namespace {

// Few instructions between checks: one instruction can copy a string of
// many megabytes, so the clock is looked at often.
constexpr int kHookInterval = 16;
// Room for reading the results once the file has run.
constexpr std::size_t kReadingReserve = 1u << 20;

// lua_Alloc with a ceiling: a request beyond the limit fails as "not enough memory".
void *bounded_alloc(void *context, void *block, std::size_t old_size, std::size_t new_size) {
  auto &budget = *static_cast<LuaSandbox::Budget *>(context);
  if (block == nullptr) old_size = 0;
  if (new_size == 0) {
    std::free(block);
    budget.used -= old_size;
    return nullptr;
  }
  if (new_size > old_size && budget.used - old_size + new_size > budget.memory_limit) return nullptr;
  void *grown = std::realloc(block, new_size);
  if (grown != nullptr) budget.used = budget.used - old_size + new_size;
  return grown;
}

LuaSandbox::Budget &state_budget(lua_State *state) {
  void *context = nullptr;
  lua_getallocf(state, &context);
  return *static_cast<LuaSandbox::Budget *>(context);
}

int raise_spent(lua_State *state) {
  return luaL_error(state, "%s", "the file ran too long (instruction or time limit exceeded)");
}

void count_instructions(lua_State *state, lua_Debug *) {
  LuaSandbox::Budget &budget = state_budget(state);
  budget.instructions_left -= kHookInterval;
  if (budget.instructions_left < 0 || std::chrono::steady_clock::now() > budget.deadline) budget.spent = true;
  if (budget.spent) raise_spent(state);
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

// pcall and xpcall that cannot swallow the end of the budget: the error of a
// spent budget is raised again as soon as the protected call returns.
int guarded_protected_call(lua_State *state) {
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
  if (state_budget(state).spent) return raise_spent(state);
  return lua_gettop(state);
}

int print_nothing(lua_State *) { return 0; }

void remove_fields(lua_State *state, const char *table, std::initializer_list<const char *> names) {
  lua_getglobal(state, table);
  for (const char *name : names) {
    lua_pushnil(state);
    lua_setfield(state, -2, name);
  }
  lua_pop(state, 1);
}

void wrap_global(lua_State *state, const char *name, lua_CFunction wrapper) {
  lua_getglobal(state, name);
  lua_pushcclosure(state, wrapper, 1);
  lua_setglobal(state, name);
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
  remove_fields(state, LUA_GNAME,
                {"dofile", "loadfile", "require", "collectgarbage", "setmetatable", "getmetatable", "warn"});
  remove_fields(state, LUA_STRLIBNAME, {"find", "match", "gmatch", "gsub"});
  remove_fields(state, LUA_TABLIBNAME, {"move", "sort"});
  // A theme that prints runs on, but its text goes nowhere.
  lua_pushcfunction(state, print_nothing);
  lua_setglobal(state, "print");
  wrap_global(state, "load", load_text_only);
  wrap_global(state, "pcall", guarded_protected_call);
  wrap_global(state, "xpcall", guarded_protected_call);
}

// As Lua's own file loader: a UTF-8 byte order mark and a first line
// starting with "#" are skipped, the line itself kept so that line numbers stay.
std::size_t chunk_start(const std::string &text) {
  std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (start < text.size() && text[start] == '#') {
    const std::size_t line_end = text.find('\n', start);
    if (line_end == std::string::npos) return text.size();
    return line_end;
  }
  return start;
}

struct Chunk {
  const char *bytes;
  std::size_t size;
  const char *name;
};

// Loading happens inside the protected call too: its error texts are built
// on the Lua heap, which may be full.
int run_protected(lua_State *state) {
  const auto *chunk = static_cast<const Chunk *>(lua_touserdata(state, 1));
  if (luaL_loadbufferx(state, chunk->bytes, chunk->size, chunk->name, "t") != LUA_OK) lua_error(state);
  lua_call(state, 0, 0);
  return 0;
}

// A hostile file may raise a text of many megabytes; the reason needs a line.
std::string pop_error_text(lua_State *state) {
  constexpr std::size_t kLongest = 1000;
  std::string message = "unknown Lua error";
  if (lua_type(state, -1) == LUA_TSTRING) {
    std::size_t length = 0;
    const char *text = lua_tolstring(state, -1, &length);
    message.assign(text, std::min(length, kLongest));
  }
  lua_pop(state, 1);
  return message;
}

}  // namespace

LuaSandbox::LuaSandbox(SandboxLimits limits) : limits_(limits), budget_(std::make_unique<Budget>()) {
  // Bounded from the first allocation to the last step of lua_close.
  budget_->memory_limit = limits_.memory_bytes;
  budget_->instructions_left = limits_.instructions;
  budget_->deadline = std::chrono::steady_clock::now() + limits_.time;
  state_.reset(lua_newstate(bounded_alloc, budget_.get()));
  if (state_ == nullptr) return;
  lua_sethook(state_.get(), count_instructions, LUA_MASKCOUNT, kHookInterval);
  open_safe_libraries(state_.get());
}

bool LuaSandbox::run_file(const std::string &path, std::string &error) {
  lua_State *state = state_.get();
  if (state == nullptr) {
    error = "not enough memory";
    return false;
  }
  std::string text;
  if (!platform::read_regular_file(path, limits_.file_bytes, text, error)) return false;
  return run_text(text, path, error);
}

bool LuaSandbox::run_text(const std::string &text, const std::string &path, std::string &error) {
  lua_State *state = state_.get();
  if (state == nullptr) {
    error = "not enough memory";
    return false;
  }
  if (text.size() > limits_.file_bytes) {
    error = "cannot read " + path + ": larger than " + std::to_string(limits_.file_bytes) + " bytes";
    return false;
  }
  const std::size_t start = chunk_start(text);
  const std::string name = "@" + path;
  Chunk chunk{text.data() + start, text.size() - start, name.c_str()};
  budget_->deadline = std::chrono::steady_clock::now() + limits_.time;
  lua_pushcfunction(state, run_protected);
  lua_pushlightuserdata(state, &chunk);
  const bool ok = lua_pcall(state, 1, 0, 0) == LUA_OK;
  if (!ok) error = pop_error_text(state);
  budget_->memory_limit = limits_.memory_bytes + kReadingReserve;
  return ok;
}

}  // namespace sorvane::tintara
