// What the functions of a Lua chunk can do to state that outlives one call,
// read from the chunk's compiled form (Lua 5.4 dump) without running it.
#pragma once

#include <optional>
#include <string_view>

namespace sorvane::tintara {

// True when a function defined in the chunk (not its top level, which runs
// once) writes a global, an upvalue or a table field, or reads a global that
// is neither an engine constant (HL_...), a pure standard function nor one
// the chunk's top level defines (such a global could be a function that
// changes state). Nothing when the chunk does not compile.
std::optional<bool> chunk_functions_keep_state(std::string_view source);

}  // namespace sorvane::tintara
