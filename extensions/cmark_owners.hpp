// Owners of what cmark-gfm hands to its caller: parsers, documents,
// iterators and syntax extensions that no parser or registry has taken.
#pragma once

#include "platform/c_owner.hpp"

#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

namespace sorvane::extensions {

// An extension is released through the allocator that made it.
inline void free_syntax_extension(cmark_syntax_extension *extension) {
  cmark_syntax_extension_free(cmark_get_default_mem_allocator(), extension);
}

using CmarkParserOwner = platform::COwner<cmark_parser, cmark_parser_free>;
using CmarkNodeOwner = platform::COwner<cmark_node, cmark_node_free>;
using CmarkIterOwner = platform::COwner<cmark_iter, cmark_iter_free>;
using CmarkExtensionOwner = platform::COwner<cmark_syntax_extension, free_syntax_extension>;

}  // namespace sorvane::extensions
