#include "tintara/definition_state.hpp"

#include "platform/bounded_cache.hpp"
#include "platform/c_boundary.hpp"
#include "tintara/library_log.hpp"
#include "tintara/lua_bytecode.hpp"
#include "tintara/lua_sandbox.hpp"
#include "tintara/memory_bounds.hpp"
#include "tintara/side_by_side.hpp"

#include <algorithm>
#include <optional>

namespace sorvane::tintara {

namespace {

// Definition files are small; beyond this, the engine's own limits apply.
constexpr std::size_t kLargestDefinition = 16u << 20;

// How many nested languages a definition may name before it counts as reaching elsewhere.
constexpr int kMostNestedLanguages = 64;

// The Lang of each entry of the table at the top of the stack; false when an
// entry is not of the form the engine reads or names a path.
bool nested_languages(lua_State *L, std::vector<std::string> &names) {
  int entries = 0;
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (++entries > kMostNestedLanguages || !lua_istable(L, -1)) {
      lua_pop(L, 2);
      return false;
    }
    lua_pushliteral(L, "Lang");
    lua_rawget(L, -2);
    const bool named = lua_type(L, -1) == LUA_TSTRING;
    std::size_t length = 0;
    const char *text = named ? lua_tolstring(L, -1, &length) : "";
    const std::string name(text, length);
    lua_pop(L, 2);
    if (!named || name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
      lua_pop(L, 1);
      return false;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return true;
}

// The engine switches languages inside a file by the NestedSections table
// (a commented-out or empty one is not active), loading each nested language
// from the definition's own folder. A text that cannot be run counts as
// reaching elsewhere.
DefinitionVerdict nested_sections(const std::string &text, DefinitionState otherwise) {
  LuaSandbox lua;
  std::string error;
  if (!lua.run_text(text, "definition", error)) return {DefinitionState::elsewhere, {}};
  lua_State *L = lua.state();
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushliteral(L, "NestedSections");
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) return {otherwise, {}};
  DefinitionVerdict verdict{DefinitionState::nested, {}};
  if (!lua_istable(L, -1) || !nested_languages(L, verdict.nested)) return {DefinitionState::elsewhere, {}};
  if (verdict.nested.empty()) return {otherwise, {}};
  return verdict;
}

// A text that cannot be compiled counts as the worst case.
DefinitionVerdict examine(const std::string &text) {
  const std::optional<ChunkReach> reach = chunk_reach(text);
  if (!reach || reach->reaches_files) return {DefinitionState::elsewhere, {}};
  return nested_sections(text, reach->keeps_state ? DefinitionState::in_functions : DefinitionState::none);
}

std::size_t verdict_cost(const std::string &identity, const DefinitionVerdict &verdict) {
  std::size_t cost = identity.size() + 1;
  for (const std::string &name : verdict.nested) cost += name.size() + 1;
  return cost;
}

// Verdicts by the identity of the definition's text, whichever file holds it:
// a file replaced by one of the same size and time (`cp -p`, `rsync -t`, an
// unpacked archive) is examined again.
platform::BoundedCache<std::string, DefinitionVerdict> &verdicts() {
  static auto *known = new platform::BoundedCache<std::string, DefinitionVerdict>(memory::kDefinitionVerdicts);
  return *known;  // lives until the process ends
}

}  // namespace

bool read_definition(const std::string &file, DefinitionText &definition) {
  return current_text(file, kLargestDefinition, definition);
}

DefinitionState definition_state(const std::string &file) {
  DefinitionText definition;
  if (!read_definition(file, definition)) return DefinitionState::elsewhere;
  return definition_states({&definition}, 1).front().state;
}

std::vector<DefinitionVerdict> definition_states(const std::vector<const DefinitionText *> &texts, std::size_t workers) {
  std::vector<DefinitionVerdict> states(texts.size(), DefinitionVerdict{DefinitionState::elsewhere, {}});
  std::vector<std::size_t> unknown;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (const DefinitionVerdict *known = verdicts().find(texts[i]->identity)) {
      states[i] = *known;
    } else {
      unknown.push_back(i);
    }
  }
  // A definition that cannot be examined (out of memory, say) counts as the worst case.
  for_each_side_by_side(unknown.size(), workers, [&](std::size_t i) noexcept {
    states[unknown[i]] = platform::at_c_boundary(library_log(), "The examination of a definition",
                                                 DefinitionVerdict{DefinitionState::elsewhere, {}},
                                                 [&] { return examine(*texts[unknown[i]]->text); });
  });
  for (const std::size_t i : unknown) verdicts().put(texts[i]->identity, states[i], verdict_cost(texts[i]->identity, states[i]));
  return states;
}

}  // namespace sorvane::tintara
