// Reading the nodes a walk of the tree reaches next before it gets there.
//
// A walk of a large document waits on memory: its nodes are far apart and
// most of its time goes into loading each one in turn. Asking for a node's
// first child and next sibling while the node itself is worked on lets those
// loads overlap the work instead of following it.
#pragma once

#include <cmark-gfm/node.h>

namespace sorvane::extensions {

inline void prefetch_following_nodes(const cmark_node *node) {
  __builtin_prefetch(node->first_child);
  __builtin_prefetch(node->next);
}

}  // namespace sorvane::extensions
