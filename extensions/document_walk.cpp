#include "extensions/document_walk.hpp"

#include "extensions/node_prefetch.hpp"

#include <cmark-gfm/node.h>
#include <cmark-gfm/syntax_extension.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sorvane::extensions {

namespace {

struct Walker {
  const cmark_syntax_extension *extension;
  DocumentPassMaker make;
};

struct Walkers {
  std::mutex mutex;
  std::vector<Walker> walkers;
};

Walkers &walkers() {
  static Walkers *instance = new Walkers;  // extensions live until the process ends
  return *instance;
}

DocumentPassMaker maker_of(const cmark_syntax_extension *extension) {
  Walkers &w = walkers();
  std::lock_guard lock(w.mutex);
  auto found = std::find_if(w.walkers.begin(), w.walkers.end(),
                            [extension](const Walker &walker) { return walker.extension == extension; });
  return found != w.walkers.end() ? found->make : nullptr;
}

bool post_processes(const cmark_llist *item) {
  return static_cast<const cmark_syntax_extension *>(item->data)->postprocess_func != nullptr;
}

// The extensions that post-process, in the parser's order (that of attachment).
std::vector<cmark_syntax_extension *> post_processing(cmark_parser *parser) {
  std::vector<cmark_syntax_extension *> found;
  for (cmark_llist *item = cmark_parser_get_syntax_extensions(parser); item != nullptr; item = item->next) {
    if (post_processes(item)) found.push_back(static_cast<cmark_syntax_extension *>(item->data));
  }
  return found;
}

// The run of walking extensions that post-process in a row from `extension`
// on; empty when an earlier one of the same run has walked already.
std::vector<std::pair<cmark_syntax_extension *, DocumentPassMaker>> run_from(cmark_syntax_extension *extension,
                                                                            cmark_parser *parser) {
  std::vector<std::pair<cmark_syntax_extension *, DocumentPassMaker>> run;
  if (parser == nullptr) {
    run.emplace_back(extension, maker_of(extension));
    return run;
  }
  const std::vector<cmark_syntax_extension *> order = post_processing(parser);
  auto at = std::find(order.begin(), order.end(), extension);
  if (at == order.end()) {
    run.emplace_back(extension, maker_of(extension));
    return run;
  }
  if (at != order.begin() && maker_of(*(at - 1)) != nullptr) return run;
  for (; at != order.end(); ++at) {
    const DocumentPassMaker make = maker_of(*at);
    if (make == nullptr) break;
    run.emplace_back(*at, make);
  }
  return run;
}

bool is_text(const cmark_node *node) { return node != nullptr && node->type == CMARK_NODE_TEXT; }

// Takes the text nodes that follow `text` into it, as the library's merge does.
void merge_following_texts(cmark_node *text) {
  std::string merged(reinterpret_cast<const char *>(text->as.literal.data), text->as.literal.len);
  while (is_text(text->next)) {
    cmark_node *next = text->next;
    merged.append(reinterpret_cast<const char *>(next->as.literal.data), next->as.literal.len);
    text->end_column = next->end_column;
    cmark_node_free(next);
  }
  cmark_node_set_literal(text, merged.c_str());
}

// Calls visit(node) on entering the root and every node below it, in document
// order, adjacent texts merged before they are reached. Iterative, so that deep
// nesting cannot exhaust the stack.
template <typename Visit>
void walk_merging_texts(cmark_node *root, Visit visit) {
  cmark_node *node = root;
  while (node != nullptr) {
    prefetch_following_nodes(node);
    if (is_text(node) && is_text(node->next)) merge_following_texts(node);
    visit(node);
    if (node->first_child != nullptr) {
      node = node->first_child;
      continue;
    }
    while (node != root && node->next == nullptr) node = node->parent;
    node = node == root ? nullptr : node->next;
  }
}

}  // namespace

void walks_document(cmark_syntax_extension *extension, DocumentPassMaker make) {
  Walkers &w = walkers();
  std::lock_guard lock(w.mutex);
  auto found = std::find_if(w.walkers.begin(), w.walkers.end(),
                            [extension](const Walker &walker) { return walker.extension == extension; });
  if (found == w.walkers.end()) w.walkers.push_back({extension, make});
}

cmark_node *walk_document(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *root) {
  const auto run = run_from(extension, parser);
  if (run.empty() || root == nullptr) return root;
  std::vector<std::unique_ptr<DocumentPass>> passes;
  passes.reserve(run.size());
  for (const auto &[member, make] : run) {
    if (make != nullptr) passes.push_back(make(member, parser, root));
  }
  walk_merging_texts(root, [&passes](cmark_node *node) {
    for (const std::unique_ptr<DocumentPass> &pass : passes) pass->visit(node);
  });
  for (const std::unique_ptr<DocumentPass> &pass : passes) pass->finish();
  return root;
}

}  // namespace sorvane::extensions
