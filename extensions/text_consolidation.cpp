/*
 * Keeps a process-wide, mutex-guarded list of the extensions that merge text nodes, and uses it to
 * let the last one in an uninterrupted run do the merge for the others.
 */
#include "extensions/text_consolidation.hpp"

#include <cmark-gfm/syntax_extension.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace sorvane::extensions {

namespace {

struct Mergers {
  std::mutex mutex;
  std::vector<const cmark_syntax_extension *> extensions;
};

Mergers &mergers() {
  static Mergers *instance = new Mergers;  // extensions live until the process ends
  return *instance;
}

bool merges(const cmark_syntax_extension *extension) {
  Mergers &m = mergers();
  std::lock_guard lock(m.mutex);
  return std::find(m.extensions.begin(), m.extensions.end(), extension) != m.extensions.end();
}

// The extension that post-processes next after this one, if any: the parser
// runs the attached extensions' post-processing in the order of attachment.
const cmark_syntax_extension *next_postprocessing(cmark_syntax_extension *extension, cmark_parser *parser) {
  // If this extension is not attached, the search ends at NULL and the result is nullptr, which
  // makes the caller merge by itself.
  cmark_llist *item = cmark_parser_get_syntax_extensions(parser);
  while (item != nullptr && item->data != extension) item = item->next;
  for (item = item != nullptr ? item->next : nullptr; item != nullptr; item = item->next) {
    const auto *attached = static_cast<const cmark_syntax_extension *>(item->data);
    if (attached->postprocess_func != nullptr) return attached;
  }
  return nullptr;
}

}  // namespace

void merges_text_nodes(cmark_syntax_extension *extension) {
  Mergers &m = mergers();
  std::lock_guard lock(m.mutex);
  if (std::find(m.extensions.begin(), m.extensions.end(), extension) == m.extensions.end())
    m.extensions.push_back(extension);
}

void merge_text_nodes(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *root) {
  // With A and C marked and attached in the order A, B, C, A leaves the merge to C if B has no
  // post-processing, but merges itself if B has some and is unmarked. Without a parser it merges
  // at once.
  const cmark_syntax_extension *next = parser != nullptr ? next_postprocessing(extension, parser) : nullptr;
  if (next != nullptr && merges(next)) return;
  cmark_consolidate_text_nodes(root);
}

}  // namespace sorvane::extensions
