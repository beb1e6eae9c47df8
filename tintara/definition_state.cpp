#include "tintara/definition_state.hpp"

#include "tintara/lua_bytecode.hpp"
#include "tintara/lua_sandbox.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

namespace sorvane::tintara {

namespace {

struct Verdict {
  off_t size = -1;
  struct timespec modified {};
  DefinitionState state = DefinitionState::nested;
};

bool same_file_state(const Verdict &verdict, const struct stat &info) {
  return verdict.size == info.st_size && verdict.modified.tv_sec == info.st_mtim.tv_sec &&
         verdict.modified.tv_nsec == info.st_mtim.tv_nsec;
}

// The engine switches languages inside a file by the NestedSections table;
// a commented-out or empty one is not active.
bool has_nested_sections(const std::string &file) {
  LuaSandbox lua;
  std::string error;
  if (!lua.run_file(file, error)) return true;
  lua_State *L = lua.state();
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushliteral(L, "NestedSections");
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) return false;
  if (!lua_istable(L, -1)) return true;
  lua_pushnil(L);
  return lua_next(L, -2) != 0;
}

// A file that cannot be read, run or compiled counts as the worst case.
DefinitionState examine(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return DefinitionState::nested;
  std::ostringstream text;
  text << in.rdbuf();
  if (has_nested_sections(file)) return DefinitionState::nested;
  const std::optional<bool> keeps = chunk_functions_keep_state(text.str());
  if (!keeps) return DefinitionState::nested;
  return *keeps ? DefinitionState::in_functions : DefinitionState::none;
}

std::map<std::string, Verdict> &verdicts() {
  static std::map<std::string, Verdict> known;
  return known;
}

// The remembered verdict on the file as it is now, if any.
std::optional<DefinitionState> remembered(const std::string &file, const struct stat &info) {
  auto known = verdicts().find(file);
  if (known != verdicts().end() && same_file_state(known->second, info)) return known->second.state;
  return std::nullopt;
}

}  // namespace

DefinitionState definition_state(const std::string &file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return DefinitionState::nested;
  if (auto known = remembered(file, info)) return *known;
  Verdict verdict{info.st_size, info.st_mtim, examine(file)};
  verdicts()[file] = verdict;
  return verdict.state;
}

bool definition_carries_state(const std::string &file) { return definition_state(file) != DefinitionState::none; }

void examine_definitions(const std::vector<std::string> &files, std::size_t workers) {
  std::vector<std::pair<std::string, Verdict>> unknown;
  for (const std::string &file : files) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !remembered(file, info)) unknown.push_back({file, {info.st_size, info.st_mtim, DefinitionState::nested}});
  }
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < unknown.size(); i = next++) unknown[i].second.state = examine(unknown[i].first);
  };
  {
    std::vector<std::jthread> threads;
    try {
      for (std::size_t i = 1; i < std::min(workers, unknown.size()); ++i) threads.emplace_back(work);
    } catch (const std::system_error &) {
      // The threads made share the files.
    }
    work();
  }
  for (auto &[file, verdict] : unknown) verdicts()[file] = verdict;
}

}  // namespace sorvane::tintara
