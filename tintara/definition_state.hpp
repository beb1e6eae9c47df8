// Whether a language definition carries state from one file into the next
// within one engine run (an active nested-language section, or Lua functions
// that keep state between their calls), or reaches other files, so that its
// fragments depend on more than its own text.
#pragma once

#include "tintara/remembered_texts.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace sorvane::tintara {

enum class DefinitionState {
  none,          // fragments can share one loaded definition
  in_functions,  // its Lua functions keep state: each fragment needs the definition loaded afresh
  nested,        // nested-language sections, each loaded from the definition's folder: all loaded afresh per fragment
  elsewhere,     // it reads other files or its folder's name (dofile, HL_LANG_DIR, ...), or cannot be examined
};

struct DefinitionVerdict {
  DefinitionState state = DefinitionState::elsewhere;
  std::vector<std::string> nested;  // the languages its nested sections name, for `nested`
};

// A definition's text with its content identity.
using DefinitionText = KnownText;

// The definition file's text as it is now (remembered_texts.hpp); false when it cannot be read.
bool read_definition(const std::string &file, DefinitionText &definition);

// The state of the definition file as it is now; elsewhere when it cannot be read.
DefinitionState definition_state(const std::string &file);

// The verdicts on the texts, in their order, remembered by identity; the
// texts not yet remembered are examined side by side, with at most `workers`
// threads.
std::vector<DefinitionVerdict> definition_states(const std::vector<const DefinitionText *> &texts, std::size_t workers);

}  // namespace sorvane::tintara
