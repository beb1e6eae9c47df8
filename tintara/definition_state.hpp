// Whether a language definition carries state from one file into the next
// within one engine run: an active nested-language section, or Lua functions
// that keep state between their calls. Such a definition needs a run of its
// own for every fragment.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sorvane::tintara {

enum class DefinitionState {
  none,          // fragments can share one loaded definition
  in_functions,  // its Lua functions keep state: each fragment needs the definition loaded afresh
  nested,        // nested-language sections (whose own definitions the engine shares): a run per fragment
};

// The definition file with what tells its versions apart: its text.
std::string definition_identity(const std::string &file);

// Remembered per file until its text changes; a definition that cannot be
// read or examined counts as nested.
DefinitionState definition_state(const std::string &file);

// The states of the files, each given with its identity, in their order; the
// files not yet remembered are examined side by side, with at most `workers`
// threads.
std::vector<DefinitionState> definition_states(const std::vector<std::pair<std::string, std::string>> &files,
                                               std::size_t workers);

}  // namespace sorvane::tintara
