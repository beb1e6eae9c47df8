// The private copies of definition texts that engine runs are given: one
// folder per snapshot identity. Where the process folder lies on a memory
// file system, the folders are kept in it: written the first time a colouring
// needs one and used by every colouring after, so long as its files are all
// there, the least recently used going once more than kMostDefinitionCopies
// are kept. Elsewhere removing files costs more than writing them (and what
// is kept is removed at exit, on the way out of the process): the copies are
// written into the colouring's own folder, which goes by a helper thread.
#pragma once

#include "tintara/definition_snapshot.hpp"

#include <cstddef>
#include <string>

namespace sorvane::tintara {

constexpr std::size_t kMostDefinitionCopies = 128;

// The folder of the snapshot's copies, each under its file name, kept or in
// `colouring` (a folder of the process folder, for this colouring only);
// empty when it cannot be written.
std::string definition_copies(const DefinitionSnapshot &snapshot, const std::string &colouring);

// Removes the folders beyond the most recently used kMostDefinitionCopies;
// called when no run uses them.
void trim_definition_copies();

}  // namespace sorvane::tintara
