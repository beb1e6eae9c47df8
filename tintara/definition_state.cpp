#include "tintara/definition_state.hpp"

#include "platform/c_boundary.hpp"
#include "platform/files/regular_file.hpp"
#include "tintara/library_log.hpp"
#include "tintara/lua_bytecode.hpp"
#include "tintara/lua_sandbox.hpp"
#include "tintara/side_by_side.hpp"

#include <functional>
#include <map>
#include <optional>

namespace sorvane::tintara {

namespace {

// A definition file's verdict, with the identity of the text it was made on.
struct Verdict {
  std::string identity;
  DefinitionState state = DefinitionState::nested;
};

// Definition files are small; beyond this, the engine's own limits apply.
constexpr std::size_t kLargestDefinition = 16u << 20;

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
  std::string text, error;
  if (!platform::read_regular_file(file, kLargestDefinition, text, error)) return DefinitionState::nested;
  if (has_nested_sections(file)) return DefinitionState::nested;
  const std::optional<bool> keeps = chunk_functions_keep_state(text);
  if (!keeps) return DefinitionState::nested;
  return *keeps ? DefinitionState::in_functions : DefinitionState::none;
}

std::map<std::string, Verdict> &verdicts() {
  static std::map<std::string, Verdict> known;
  return known;
}

// The remembered verdict on the file as it is now, if any.
std::optional<DefinitionState> remembered(const std::string &file, const std::string &identity) {
  auto known = verdicts().find(file);
  if (known != verdicts().end() && known->second.identity == identity) return known->second.state;
  return std::nullopt;
}

}  // namespace

// By the definition's text, not its size and time: a file replaced by one of
// the same size and time (`cp -p`, `rsync -t`, an unpacked archive) must not
// be taken for the file it replaced.
std::string definition_identity(const std::string &file) {
  std::string text, error;
  if (!platform::read_regular_file(file, kLargestDefinition, text, error)) return file;
  return file + '\n' + std::to_string(text.size()) + '\n' + std::to_string(std::hash<std::string>{}(text));
}

DefinitionState definition_state(const std::string &file) {
  return definition_states({{file, definition_identity(file)}}, 1).front();
}

std::vector<DefinitionState> definition_states(const std::vector<std::pair<std::string, std::string>> &files,
                                               std::size_t workers) {
  std::vector<DefinitionState> states(files.size(), DefinitionState::nested);
  std::vector<std::size_t> unknown;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto known = remembered(files[i].first, files[i].second)) {
      states[i] = *known;
    } else {
      unknown.push_back(i);
    }
  }
  // A definition that cannot be examined (out of memory, say) counts as the worst case.
  for_each_side_by_side(unknown.size(), workers, [&](std::size_t i) noexcept {
    states[unknown[i]] = platform::at_c_boundary(library_log(), "The examination of a definition",
                                                 DefinitionState::nested,
                                                 [&] { return examine(files[unknown[i]].first); });
  });
  for (const std::size_t i : unknown) verdicts()[files[i].first] = Verdict{files[i].second, states[i]};
  return states;
}

}  // namespace sorvane::tintara
