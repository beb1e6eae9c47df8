// The private copies of definition texts that engine runs are given: one
// folder per snapshot identity in the process folder, written the first time
// a colouring needs it and used by every colouring after, so long as its
// files are all there. The folders least recently used go once more than
// kMostDefinitionCopies are kept.
#pragma once

#include "tintara/definition_snapshot.hpp"

#include <cstddef>
#include <string>

namespace sorvane::tintara {

constexpr std::size_t kMostDefinitionCopies = 128;

// The folder of the snapshot's copies, each under its file name; empty when
// it cannot be written.
std::string definition_copies(const DefinitionSnapshot &snapshot);

// Removes the folders beyond the most recently used kMostDefinitionCopies;
// called when no run uses them.
void trim_definition_copies();

}  // namespace sorvane::tintara
