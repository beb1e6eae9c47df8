// Whether a language definition carries state from one file into the next
// within one engine run: an active nested-language section, or Lua functions
// that keep state between their calls. Such a definition needs a run of its
// own for every fragment.
#pragma once

#include <string>

namespace tintara {

// Remembered per file until the file changes; a definition that cannot be
// read or examined counts as carrying state.
bool definition_carries_state(const std::string &file);

}  // namespace tintara
