// A walk over the blocks of a document only: headings, code blocks and list
// items are blocks and never lie inside inline content, so a pass that looks
// for them need not visit every text, emphasis and link of the document.
// Iterative, so that deeply nested block quotes and lists cannot exhaust the stack.
#pragma once

#include "extensions/node_prefetch.hpp"

#include <cmark-gfm.h>

namespace sorvane::extensions {

inline bool is_block(cmark_node *node) {
  return (cmark_node_get_type(node) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK;
}

// Calls visit(node) for the root and every block below it, in document order.
template <typename Visit>
void for_each_block(cmark_node *root, Visit visit) {
  cmark_node *node = root;
  while (node != nullptr) {
    prefetch_following_nodes(node);
    visit(node);
    // The children of a node are all blocks or all inlines.
    if (cmark_node *child = cmark_node_first_child(node); child != nullptr && is_block(child)) {
      node = child;
      continue;
    }
    while (node != root && cmark_node_next(node) == nullptr) node = cmark_node_parent(node);
    node = node == root ? nullptr : cmark_node_next(node);
  }
}

}  // namespace sorvane::extensions
