// The memory of one render's tree.
#pragma once

#include <cmark-gfm.h>

namespace sorvane::rendering {

// Everything the parser allocates for one render, released all at once when
// the render ends instead of node by node; the library's own program parses
// the same way, in the library's arena. The nodes themselves lie side by side
// in slabs of their own, in the order the parser makes them: every walk of the
// tree (the library's, the extensions', the renderer's) waits on loading
// nodes, and nodes spread among their texts cost a cache miss each.
// Renders never overlap in a process, so there is one arena at a time. Declare
// it before the parser, so that the parser is freed while its memory is there.
class RenderArena {
 public:
  RenderArena() = default;
  RenderArena(const RenderArena &) = delete;
  RenderArena &operator=(const RenderArena &) = delete;
  ~RenderArena();

  cmark_mem *mem() const;
};

}  // namespace sorvane::rendering
