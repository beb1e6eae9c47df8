// The texts that the fragments of a language definition depend on, read
// once: the definition's own and, for nested sections, those of the
// definitions the engine loads beside it (from the same folder, each named
// after its language), with one identity for them all. A run is given copies
// of exactly these texts, and a kept fragment is served only while the files
// still hold them.
#pragma once

#include "tintara/definition_state.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorvane::tintara {

struct DefinitionSnapshot {
  DefinitionState state = DefinitionState::elsewhere;
  std::string name;  // the definition file's own name, without its folder
  const DefinitionText *text = nullptr;
  // The nested definitions, by file name; no text where the folder has none.
  std::vector<std::pair<std::string, std::optional<DefinitionText>>> nested;
  std::string identity;

  // Whether its fragments may be coloured ahead and kept.
  bool keepable() const { return state != DefinitionState::elsewhere; }
};

// The snapshot of the definition at `file`, whose text and verdict are given;
// its nested definitions are read now.
DefinitionSnapshot take_snapshot(const std::string &file, const DefinitionText &text,
                                 const DefinitionVerdict &verdict);

// The identity of the snapshot of the definition at `file` as it is now; for
// a file that cannot be read, one that no snapshot has.
std::string definition_identity(const std::string &file);

// Writes the snapshot's texts into the folder, each under its file name.
bool write_snapshot(const DefinitionSnapshot &snapshot, const std::string &folder);

}  // namespace sorvane::tintara
