#include "tintara/theme_script.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace tintara {

// Counts the bytes the state holds so that a theme cannot exhaust memory.
struct ThemeScript::Allocator {
  std::size_t used = 0;
  std::size_t limit = 0;
  long instructions_left = 0;

  static void *allocate(void *self, void *block, std::size_t old_size, std::size_t new_size) {
    auto *allocator = static_cast<Allocator *>(self);
    if (block == nullptr) old_size = 0;
    if (new_size == 0) {
      std::free(block);
      allocator->used -= old_size;
      return nullptr;
    }
    if (new_size > old_size && allocator->limit != 0 && allocator->used - old_size + new_size > allocator->limit) {
      return nullptr;
    }
    void *grown = std::realloc(block, new_size);
    if (grown != nullptr) allocator->used = allocator->used - old_size + new_size;
    return grown;
  }
};

namespace {

constexpr int kHookInterval = 1000;

// The engine's own globals that its scripts may test; themes read the output
// format to choose colours per output.
struct EngineConstant {
  const char *name;
  lua_Integer value;
};
constexpr EngineConstant kOutputFormats[] = {
    {"HL_FORMAT_HTML", 0},      {"HL_FORMAT_XHTML", 1},     {"HL_FORMAT_TEX", 2},
    {"HL_FORMAT_LATEX", 3},     {"HL_FORMAT_RTF", 4},       {"HL_FORMAT_ANSI", 5},
    {"HL_FORMAT_XTERM256", 6},  {"HL_FORMAT_SVG", 8},       {"HL_FORMAT_BBCODE", 9},
    {"HL_FORMAT_PANGO", 10},    {"HL_FORMAT_ODT", 11},      {"HL_FORMAT_TRUECOLOR", 12},
};

void *state_allocator(lua_State *state) {
  void *self = nullptr;
  lua_getallocf(state, &self);
  return self;
}

void count_instructions(lua_State *state, lua_Debug *) {
  auto *allocator = static_cast<ThemeScript::Allocator *>(state_allocator(state));
  allocator->instructions_left -= kHookInterval;
  if (allocator->instructions_left < 0) luaL_error(state, "instruction limit exceeded");
}

// load() that takes text chunks only: precompiled chunks can crash the VM.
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
  for (const char *name : {"dofile", "loadfile", "require"}) {
    lua_pushnil(state);
    lua_setglobal(state, name);
  }
  lua_getglobal(state, "load");
  lua_pushcclosure(state, load_text_only, 1);
  lua_setglobal(state, "load");
}

void set_engine_globals(lua_State *state, const std::string &path, const std::string &data_folder) {
  for (const auto &constant : kOutputFormats) {
    lua_pushinteger(state, constant.value);
    lua_setglobal(state, constant.name);
  }
  lua_pushinteger(state, kOutputFormats[0].value);
  lua_setglobal(state, "HL_OUTPUT");
  lua_pushstring(state, data_folder.c_str());
  lua_setglobal(state, "HL_LANG_DIR");
  lua_pushstring(state, path.c_str());
  lua_setglobal(state, "HL_INPUT_FILE");
  lua_pushstring(state, "");
  lua_setglobal(state, "HL_PLUGIN_PARAM");
}

std::string pop_error_text(lua_State *state) {
  const char *text = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "unknown error";
  std::string message = text;
  lua_pop(state, 1);
  return message;
}

int run_protected(lua_State *state) {
  const auto *path = static_cast<const char *>(lua_touserdata(state, 1));
  if (luaL_loadfilex(state, path, "t") != LUA_OK) lua_error(state);
  lua_call(state, 0, 0);
  return 0;
}

// Sort key of a table key, in the engine's order of keys.
struct KeyOrder {
  std::string kind;
  bool boolean = false;
  lua_Number number = 0;
  std::string text;
  int position = 0;

  bool operator<(const KeyOrder &other) const {
    if (kind != other.kind) return kind < other.kind;
    if (kind == "boolean" && boolean != other.boolean) return !boolean;
    if (kind == "number" && number != other.number) return number < other.number;
    if (kind == "string" && text != other.text) return text < other.text;
    return position < other.position;
  }
};

KeyOrder key_order(lua_State *state, int index, int position) {
  KeyOrder order;
  const int type = lua_type(state, index);
  order.kind = lua_typename(state, type);
  order.position = position;
  if (type == LUA_TBOOLEAN) order.boolean = lua_toboolean(state, index) != 0;
  if (type == LUA_TNUMBER) order.number = lua_tonumber(state, index);
  if (type == LUA_TSTRING) {
    std::size_t length = 0;
    const char *text = lua_tolstring(state, index, &length);
    order.text.assign(text, length);
  }
  return order;
}

std::string kind_error(lua_State *state, const std::string &what, const char *expected) {
  return what + ": expected " + expected + ", got " + luaL_typename(state, -1);
}

}  // namespace

ThemeScript::ThemeScript(const std::string &path, const std::string &data_folder, ScriptLimits limits)
    : allocator_(std::make_unique<Allocator>()) {
  allocator_->limit = limits.memory_bytes;
  allocator_->instructions_left = limits.instructions;
  state_ = lua_newstate(&Allocator::allocate, allocator_.get());
  if (state_ == nullptr) throw ThemeScriptError("cannot create a Lua state");
  open_safe_libraries(state_);
  set_engine_globals(state_, path, data_folder);
  lua_sethook(state_, count_instructions, LUA_MASKCOUNT, kHookInterval);
  lua_pushcfunction(state_, run_protected);
  lua_pushlightuserdata(state_, const_cast<char *>(path.c_str()));
  const int result = lua_pcall(state_, 1, 0, 0);
  // Reading the globals afterwards is raw and bounded by the file itself.
  lua_sethook(state_, nullptr, 0, 0);
  allocator_->limit = 0;
  if (result != LUA_OK) {
    std::string message = pop_error_text(state_);
    lua_close(state_);
    state_ = nullptr;
    throw ThemeScriptError(message);
  }
}

ThemeScript::~ThemeScript() {
  if (state_ != nullptr) lua_close(state_);
}

bool ThemeScript::push_global(const char *name) {
  lua_rawgeti(state_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushstring(state_, name);
  lua_rawget(state_, -2);
  lua_remove(state_, -2);
  if (lua_isnil(state_, -1)) {
    lua_pop(state_, 1);
    return false;
  }
  return true;
}

bool ThemeScript::push_field(const char *key) {
  lua_pushstring(state_, key);
  lua_rawget(state_, -2);
  if (lua_isnil(state_, -1)) {
    lua_pop(state_, 1);
    return false;
  }
  return true;
}

std::string ThemeScript::pop_text(const std::string &what) {
  if (lua_type(state_, -1) != LUA_TSTRING) {
    std::string message = kind_error(state_, what, "string");
    lua_pop(state_, 1);
    throw ThemeScriptError(message);
  }
  std::size_t length = 0;
  const char *text = lua_tolstring(state_, -1, &length);
  std::string value(text, length);
  lua_pop(state_, 1);
  return value;
}

bool ThemeScript::pop_boolean(const std::string &what) {
  if (lua_type(state_, -1) != LUA_TBOOLEAN) {
    std::string message = kind_error(state_, what, "boolean");
    lua_pop(state_, 1);
    throw ThemeScriptError(message);
  }
  const bool value = lua_toboolean(state_, -1) != 0;
  lua_pop(state_, 1);
  return value;
}

void ThemeScript::expect_table(const std::string &what) {
  if (lua_type(state_, -1) != LUA_TTABLE) throw ThemeScriptError(kind_error(state_, what, "table"));
}

void ThemeScript::pop() { lua_pop(state_, 1); }

int ThemeScript::entry_count() {
  int count = 0;
  lua_pushnil(state_);
  while (lua_next(state_, -2) != 0) {
    lua_pop(state_, 1);
    ++count;
  }
  return count;
}

void ThemeScript::for_each_value(const std::function<void()> &visit) {
  // Values go into a side list by position, so they can be pushed again in
  // key order after the walk.
  const int table = lua_gettop(state_);
  lua_newtable(state_);
  const int values = lua_gettop(state_);
  std::vector<KeyOrder> keys;
  lua_pushnil(state_);
  while (lua_next(state_, table) != 0) {
    const int position = static_cast<int>(keys.size()) + 1;
    keys.push_back(key_order(state_, -2, position));
    lua_rawseti(state_, values, position);
  }
  std::stable_sort(keys.begin(), keys.end());
  try {
    for (const auto &key : keys) {
      lua_rawgeti(state_, values, key.position);
      visit();
    }
  } catch (...) {
    lua_settop(state_, table);
    throw;
  }
  lua_settop(state_, table);
}

}  // namespace tintara
