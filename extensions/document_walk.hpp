// One walk over the document for the extensions whose post-processing visits
// its nodes.
//
// On a large document every walk of the whole tree costs about as much as the
// cache misses of reading it, so the extensions of this kind do not walk it one
// after another: the first of a run of them that post-process in a row walks
// the tree once, merging adjacent text nodes on the way (which each of them
// promises), and hands every node to the passes of the whole run; the others
// find their work done. None of them reads text nodes or touches another's
// nodes, so the tree comes out as their separate walks left it. An extension of
// any other kind that post-processes between them ends the run, so it still
// sees the tree exactly as it would have.
#pragma once

#include <cmark-gfm-extension_api.h>

#include <memory>

namespace sorvane::extensions {

// One extension's share of the walk, made for one document.
class DocumentPass {
 public:
  virtual ~DocumentPass() = default;
  // Every node on entering it, the root first, in document order.
  virtual void visit(cmark_node *node) = 0;
  // After the walk, in the order in which the extensions post-process.
  virtual void finish() {}
};

using DocumentPassMaker = std::unique_ptr<DocumentPass> (*)(cmark_syntax_extension *extension,
                                                            cmark_parser *parser, cmark_node *root);

// Marks the extension as one whose post-processing is `make`'s pass; called by
// its creating function, which installs walk_document as its post-processing.
void walks_document(cmark_syntax_extension *extension, DocumentPassMaker make);

// The post-processing of every extension marked above.
cmark_node *walk_document(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *root);

}  // namespace sorvane::extensions
