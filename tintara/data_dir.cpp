#include "tintara/data_dir.hpp"

#include "platform/files/regular_file.hpp"
#include "tintara/lua_sandbox.hpp"
#include "tintara/text.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace sorvane::tintara {

namespace {

// Far more languages, extensions and first-line patterns than any mapping has.
constexpr std::size_t kMaxMappingItems = 100'000;

std::string with_trailing_slash(std::string folder) {
  if (!ends_with(folder, "/")) folder += '/';
  return folder;
}

// Raw access only, outside of any protected call: a metamethod of a hostile
// file must not get to run (and raise) here.
void raw_field(lua_State *L, const char *key) {
  lua_pushstring(L, key);
  lua_rawget(L, -2);
}

// The strings of the list under `key` of the table at the top of the stack,
// each handed to `take`; every entry visited counts as one of the `items`.
template <typename Take>
void for_each_string(lua_State *L, const char *key, std::size_t &items, Take take) {
  raw_field(L, key);
  if (lua_istable(L, -1)) {
    lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, -1));
    for (lua_Integer i = 1; i <= count && ++items <= kMaxMappingItems; ++i) {
      lua_rawgeti(L, -1, i);
      if (lua_type(L, -1) == LUA_TSTRING) take(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}

std::string string_field(lua_State *L, const char *key) {
  raw_field(L, key);
  std::string value = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return value;
}

struct FileTypeTables {
  std::map<std::string, std::string> by_extension;
  std::map<std::string, std::string> by_first_line;
};

std::optional<std::string> mapping_text(const std::string &path) {
  std::string text, error;
  if (!platform::read_regular_file(path, SandboxLimits{}.file_bytes, text, error)) return std::nullopt;
  return text;
}

// Runs the mapping at `path` and copies its tables out; false, with the reason
// on standard error, when it cannot.
bool read_file_types(const std::string &path, FileTypeTables &tables) {
  LuaSandbox lua;
  std::string error;
  if (!lua.run_file(path, error)) {
    std::fprintf(stderr, "highlight: %s\n", error.c_str());
    return false;
  }
  lua_State *L = lua.state();
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  raw_field(L, "FileMapping");
  lua_remove(L, -2);
  if (!lua_istable(L, -1)) {
    std::fprintf(stderr, "highlight: %s has no FileMapping table\n", path.c_str());
    lua_pop(L, 1);
    return false;
  }
  // The tables are copied out of Lua's bounded heap, so their size is bounded
  // here: a mapping refers to each string any number of times at no cost.
  std::size_t items = 0;
  lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, -1));
  for (lua_Integer i = 1; i <= count && items <= kMaxMappingItems; ++i) {
    lua_rawgeti(L, -1, i);
    if (lua_istable(L, -1)) {
      std::string lang = string_field(L, "Lang");
      if (!lang.empty()) {
        for_each_string(L, "Extensions", items,
                        [&](const char *extension) { tables.by_extension.emplace(extension, lang); });
        if (std::string shebang = string_field(L, "Shebang"); !shebang.empty() && ++items <= kMaxMappingItems) {
          tables.by_first_line.emplace(shebang, lang);
        }
      }
    }
    lua_pop(L, 1);
    ++items;
  }
  lua_pop(L, 1);
  if (items > kMaxMappingItems) {
    std::fprintf(stderr, "highlight: %s has more than %zu entries\n", path.c_str(), kMaxMappingItems);
    return false;
  }
  return true;
}

}  // namespace

bool file_exists(const std::string &path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

DataDir &data_dir() {
  static DataDir *instance = new DataDir;  // lives until the process ends
  return *instance;
}

void DataDir::add_search_directory(std::string folder) {
  folder = with_trailing_slash(std::move(folder));
  if (std::find(search_dirs_.begin(), search_dirs_.end(), folder) == search_dirs_.end()) {
    search_dirs_.push_back(std::move(folder));
  }
}

void DataDir::init_search_directories(const std::string &folder) {
  if (const char *home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    add_search_directory(std::string(home) + "/.highlight/");
  }
  add_search_directory(folder);
  if (const char *extra = std::getenv("HIGHLIGHT_DATADIR"); extra != nullptr && *extra != '\0') {
    add_search_directory(extra);
  }
  add_search_directory("/usr/share/highlight/");
  add_search_directory("/etc/highlight/");
}

std::string DataDir::search_file(const std::string &relative) const {
  for (const std::string &folder : search_dirs_) {
    std::string candidate = folder + relative;
    if (file_exists(candidate)) return candidate;
  }
  return relative;
}

std::string DataDir::theme_path(const std::string &file_name, bool base16) const {
  return search_file((base16 ? "themes/base16/" : "themes/") + file_name);
}

std::string DataDir::lang_path(const std::string &file_name) const { return search_file("langDefs/" + file_name); }

bool DataDir::load_file_type_config(const std::string &name) {
  const std::string path = search_file(name + ".conf");
  // By its text rather than its time stamp: a file rewritten within the file
  // system's time resolution keeps its time.
  const std::optional<std::string> text = mapping_text(path);
  if (text && path == mapping_path_ && *text == mapping_text_) return true;
  FileTypeTables tables;
  if (!read_file_types(path, tables)) return false;
  by_extension_ = std::move(tables.by_extension);
  by_first_line_ = std::move(tables.by_first_line);
  // Kept only when Lua read the text compared here, not when the file changed
  // in between.
  const bool unchanged = text && mapping_text(path) == text;
  mapping_path_ = unchanged ? path : std::string();
  mapping_text_ = unchanged ? *text : std::string();
  return true;
}

}  // namespace sorvane::tintara
