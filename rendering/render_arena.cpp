#include "rendering/render_arena.hpp"

#include "platform/heap_text.hpp"

#include <cmark-gfm/node.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sorvane::rendering {

namespace {

// Each slab holds twice the nodes of the one before, so that a large document
// needs few of them; the pages of a slab's unused end are never touched.
constexpr std::size_t kFirstSlabNodes = 4096;

struct Slab {
  platform::HeapPointer<std::byte> memory;
  std::byte *end;

  bool holds(const void *block) const {
    const auto *byte = static_cast<const std::byte *>(block);
    return byte >= memory.get() && byte < end;
  }
};

struct NodeSlabs {
  std::vector<Slab> slabs;
  std::byte *next = nullptr;
  std::byte *end = nullptr;
};

NodeSlabs &node_slabs() {
  static NodeSlabs *slabs = new NodeSlabs;  // used until the process ends
  return *slabs;
}

bool in_node_slab(const void *block) {
  const std::vector<Slab> &slabs = node_slabs().slabs;
  return std::any_of(slabs.rbegin(), slabs.rend(), [block](const Slab &slab) { return slab.holds(block); });
}

cmark_mem *library_arena() { return cmark_get_arena_mem_allocator(); }

// calloc, so that the node comes zeroed, as the library expects. Without
// memory for a slab the node comes from the library's arena, which fails as
// the library does.
void *new_node() {
  NodeSlabs &slabs = node_slabs();
  if (slabs.next == slabs.end) {
    const std::size_t nodes = kFirstSlabNodes << std::min<std::size_t>(slabs.slabs.size(), 16);
    auto *memory = static_cast<std::byte *>(std::calloc(nodes, sizeof(cmark_node)));
    if (memory == nullptr) return library_arena()->calloc(1, sizeof(cmark_node));
    slabs.next = memory;
    slabs.end = memory + nodes * sizeof(cmark_node);
    slabs.slabs.push_back({platform::HeapPointer<std::byte>(memory), slabs.end});
  }
  void *node = slabs.next;
  slabs.next += sizeof(cmark_node);
  return node;
}

void *arena_calloc(std::size_t count, std::size_t size) {
  if (count == 1 && size == sizeof(cmark_node)) return new_node();
  return library_arena()->calloc(count, size);
}

// A block of a node's size that is not a node may still be grown.
void *arena_realloc(void *block, std::size_t size) {
  if (block == nullptr || !in_node_slab(block)) return library_arena()->realloc(block, size);
  void *grown = library_arena()->calloc(1, size);
  if (grown != nullptr) std::memcpy(grown, block, std::min(size, sizeof(cmark_node)));
  return grown;
}

// Nothing is given back before the render ends.
void arena_free(void *block) {
  if (block == nullptr || in_node_slab(block)) return;
  library_arena()->free(block);
}

cmark_mem kRenderMemory{arena_calloc, arena_realloc, arena_free};

}  // namespace

RenderArena::~RenderArena() {
  cmark_arena_reset();
  NodeSlabs &slabs = node_slabs();
  slabs.slabs.clear();
  slabs.next = slabs.end = nullptr;
}

cmark_mem *RenderArena::mem() const { return &kRenderMemory; }

}  // namespace sorvane::rendering
