// Merging adjacent text nodes once per document instead of once per extension.
//
// Several extensions merge the text nodes of the whole document in their
// post-processing, each a full walk of the tree. None of them reads text nodes
// itself, so when the next extension to post-process is also one of them, the
// merge is left to it: the document comes out of post-processing merged, as
// each of them promises, and any other extension's post-processing still sees
// the tree exactly as it would have.
#pragma once

#include <cmark-gfm-extension_api.h>

namespace sorvane::extensions {

// Marks the extension as one that merges text nodes in its post-processing and
// reads none; called by its creating function.
void merges_text_nodes(cmark_syntax_extension *extension);

// The merge, for an extension marked above, from within its post-processing.
void merge_text_nodes(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *root);

}  // namespace sorvane::extensions
