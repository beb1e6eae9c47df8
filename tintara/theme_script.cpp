/*
 * Runs a theme script and then hands its results to C++ through the Lua stack. A run first sets
 * the globals the script may test, then executes the file; the readers work on what that leaves in
 * the same state. A caller pushes a global or field, checks or pops it, and so keeps the stack
 * balanced itself. Lists are walked in a sorted key order, because Lua's own traversal order is
 * unspecified.
 */
#include "tintara/theme_script.hpp"

#include <algorithm>
#include <vector>

namespace sorvane::tintara {

namespace {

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

void set_engine_globals(lua_State *state, const std::string &path, const std::string &data_folder) {
  for (const auto &constant : kOutputFormats) {
    lua_pushinteger(state, constant.value);
    lua_setglobal(state, constant.name);
  }
  // The output format in force is the first table entry, so HL_FORMAT_HTML has to stay at the head
  // of the array.
  lua_pushinteger(state, kOutputFormats[0].value);
  lua_setglobal(state, "HL_OUTPUT");
  lua_pushstring(state, data_folder.c_str());
  lua_setglobal(state, "HL_LANG_DIR");
  lua_pushstring(state, path.c_str());
  lua_setglobal(state, "HL_INPUT_FILE");
  lua_pushstring(state, "");
  lua_setglobal(state, "HL_PLUGIN_PARAM");
}

// Sort key of a table key, in the engine's order of keys.
struct KeyOrder {
  std::string kind;
  bool boolean = false;
  lua_Number number = 0;
  std::string text;
  // Slot of the value in the side list, counted from 1; it also breaks ties between keys that
  // compare equal.
  int position = 0;

  // Kinds compare by type name, so boolean keys precede number keys, which precede string keys.
  // Within a kind only its own field counts: false before true, 2 before 10, but "10" before "2".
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
  // The type test matters: lua_tolstring turns a number into a string in place, and changing a key
  // that way would confuse lua_next in the caller's walk.
  if (type == LUA_TSTRING) {
    std::size_t length = 0;
    const char *text = lua_tolstring(state, index, &length);
    order.text.assign(text, length);
  }
  return order;
}

// Far more keyword styles and categories than any theme has.
constexpr int kMaxListEntries = 1000;

// Names the type of the value at the top of the stack, so call it before that value is popped.
std::string kind_error(lua_State *state, const std::string &what, const char *expected) {
  return what + ": expected " + expected + ", got " + luaL_typename(state, -1);
}

}  // namespace

// state_ is read from sandbox_, which works because the class declares sandbox_ first. It may be
// null, which run reports.
ThemeScript::ThemeScript(SandboxLimits limits) : sandbox_(limits), state_(sandbox_.state()) {}

bool ThemeScript::run(const std::string &path, const std::string &data_folder, std::string &error) {
  if (state_ == nullptr) {
    error = "cannot create a Lua state";
    return false;
  }
  set_engine_globals(state_, path, data_folder);
  return sandbox_.run_file(path, error);
}

bool ThemeScript::push_global(const char *name) {
  // Raw access to the globals table bypasses any metatable the script put on it, so reading a
  // global runs no script code.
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

bool ThemeScript::pop_text(const std::string &what, std::string &value, std::string &error) {
  // Compares the exact type because lua_isstring would also accept numbers.
  const bool is_text = lua_type(state_, -1) == LUA_TSTRING;
  if (is_text) {
    std::size_t length = 0;
    const char *text = lua_tolstring(state_, -1, &length);
    value.assign(text, length);
  } else {
    error = kind_error(state_, what, "string");
  }
  // The text is copied before this pop, since Lua guarantees the pointer only while the string is
  // on the stack.
  lua_pop(state_, 1);
  return is_text;
}

bool ThemeScript::pop_boolean(const std::string &what, bool &value, std::string &error) {
  const bool is_boolean = lua_type(state_, -1) == LUA_TBOOLEAN;
  if (is_boolean) {
    value = lua_toboolean(state_, -1) != 0;
  } else {
    error = kind_error(state_, what, "boolean");
  }
  lua_pop(state_, 1);
  return is_boolean;
}

bool ThemeScript::expect_table(const std::string &what, std::string &error) {
  if (lua_type(state_, -1) == LUA_TTABLE) return true;
  error = kind_error(state_, what, "table");
  return false;
}

void ThemeScript::pop() { lua_pop(state_, 1); }

int ThemeScript::entry_count() {
  int count = 0;
  lua_pushnil(state_);
  // lua_next takes the previous key off the stack, so only the value is popped here. At the end it
  // pushes nothing, leaving the table on top.
  while (lua_next(state_, -2) != 0) {
    lua_pop(state_, 1);
    ++count;
  }
  return count;
}

bool ThemeScript::for_each_value(const std::function<bool()> &visit, std::string &error) {
  // The side list below is made on the sandbox's bounded heap, outside any
  // protected call, so it must stay small.
  if (entry_count() > kMaxListEntries) {
    error = "a list of more than " + std::to_string(kMaxListEntries) + " entries";
    return false;
  }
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
    // Stores and pops the value, leaving the key on top for the next lua_next.
    lua_rawseti(state_, values, position);
  }
  // For {x=c, [2]=b, [1]=a} walked in that order, the positions 1, 2, 3 are visited as 3, 2, 1,
  // giving a, b, c.
  std::stable_sort(keys.begin(), keys.end());
  bool visited_all = true;
  for (const auto &key : keys) {
    lua_rawgeti(state_, values, key.position);
    if (!visit()) {
      visited_all = false;
      break;
    }
  }
  // Drops the side list and anything a failed visit left above the table.
  lua_settop(state_, table);
  return visited_all;
}

}  // namespace sorvane::tintara
