// What the functions of a language definition (a Lua chunk) can do beyond
// one call, read from the chunk's compiled form without running it.
#pragma once

#include <optional>
#include <string_view>

namespace sorvane::tintara {

struct ChunkReach {
  // A function defined in the chunk (not its top level, which runs once per
  // load) may change state that outlives its call: it writes a global, an
  // upvalue or a table it did not make, or gets hold of a value that could
  // (an engine function such as AddKeyword, table.insert, math.random, the
  // environment itself), by whatever road: through a global or local alias,
  // a table, a function it is handed back from, or the environment read
  // through a register. Anything the reader cannot follow counts as state.
  bool keeps_state = false;
  // Some part of the chunk may read other files or depend on where its own
  // file or its input lies (dofile, io, require, HL_LANG_DIR, HL_INPUT_FILE,
  // an environment read with a key made at run time, ...).
  bool reaches_files = false;
};

// Nothing when the chunk does not compile.
std::optional<ChunkReach> chunk_reach(std::string_view source);

// chunk_reach's keeps_state alone.
std::optional<bool> chunk_functions_keep_state(std::string_view source);

}  // namespace sorvane::tintara
