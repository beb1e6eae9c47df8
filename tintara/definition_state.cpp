#include "tintara/definition_state.hpp"

#include "platform/bounded_cache.hpp"
#include "platform/c_boundary.hpp"
#include "tintara/content_identity.hpp"
#include "tintara/library_log.hpp"
#include "tintara/lua_bytecode.hpp"
#include "tintara/lua_sandbox.hpp"
#include "tintara/memory_bounds.hpp"
#include "tintara/side_by_side.hpp"
#include "tintara/text.hpp"

#include <optional>

namespace sorvane::tintara {

namespace {

// Definition files are small; beyond this, the engine's own limits apply.
constexpr std::size_t kLargestDefinition = 16u << 20;

// The engine switches languages inside a file by the NestedSections table;
// a commented-out or empty one is not active.
bool has_nested_sections(const std::string &text) {
  LuaSandbox lua;
  std::string error;
  if (!lua.run_text(text, "definition", error)) return true;
  lua_State *L = lua.state();
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushliteral(L, "NestedSections");
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) return false;
  if (!lua_istable(L, -1)) return true;
  lua_pushnil(L);
  return lua_next(L, -2) != 0;
}

// A text that cannot be compiled or run counts as the worst case.
DefinitionState examine(const std::string &text) {
  const std::optional<ChunkReach> reach = chunk_reach(text);
  if (!reach) return DefinitionState::nested;
  if (reach->reaches_files) return DefinitionState::elsewhere;
  if (has_nested_sections(text)) return DefinitionState::nested;
  return reach->keeps_state ? DefinitionState::in_functions : DefinitionState::none;
}

// Verdicts by the identity of the definition's text, whichever file holds it:
// a file replaced by one of the same size and time (`cp -p`, `rsync -t`, an
// unpacked archive) is examined again.
platform::BoundedCache<std::string, DefinitionState> &verdicts() {
  static auto *known = new platform::BoundedCache<std::string, DefinitionState>(memory::kDefinitionVerdicts);
  return *known;  // lives until the process ends
}

}  // namespace

bool depends_on_text_alone(DefinitionState state) {
  return state == DefinitionState::none || state == DefinitionState::in_functions;
}

bool read_definition(const std::string &file, DefinitionText &definition) {
  std::string error;
  if (!read_regular_file(file, kLargestDefinition, definition.text, error)) return false;
  definition.identity = content_identity(definition.text);
  return true;
}

DefinitionState definition_state(const std::string &file) {
  DefinitionText definition;
  if (!read_definition(file, definition)) return DefinitionState::nested;
  return definition_states({&definition}, 1).front();
}

std::vector<DefinitionState> definition_states(const std::vector<const DefinitionText *> &texts, std::size_t workers) {
  std::vector<DefinitionState> states(texts.size(), DefinitionState::nested);
  std::vector<std::size_t> unknown;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (const DefinitionState *known = verdicts().find(texts[i]->identity)) {
      states[i] = *known;
    } else {
      unknown.push_back(i);
    }
  }
  // A definition that cannot be examined (out of memory, say) counts as the worst case.
  for_each_side_by_side(unknown.size(), workers, [&](std::size_t i) noexcept {
    states[unknown[i]] = platform::at_c_boundary(library_log(), "The examination of a definition",
                                                 DefinitionState::nested,
                                                 [&] { return examine(texts[unknown[i]]->text); });
  });
  for (const std::size_t i : unknown) verdicts().put(texts[i]->identity, states[i], texts[i]->identity.size() + 1);
  return states;
}

}  // namespace sorvane::tintara
