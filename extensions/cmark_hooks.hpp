// The extensions' hooks as cmark-gfm calls them: `cmark_hook<hook>` is the
// hook run inside the C boundary, handing the parser or renderer the answer
// that means "nothing done" when the C++ inside throws. The parser's frames
// have no clean-up for an exception passing through them.
#pragma once

#include "extensions/log_handles.h"
#include "platform/c_boundary.hpp"

#include <cmark-gfm-extension_api.h>

namespace sorvane::extensions {

// Failures of hooks are reported under "Rendering".
inline const platform::log::Handle &hook_log() {
  static const platform::log::Handle handle(getLogCategory());
  return handle;
}

template <auto Hook>
struct CmarkHook;

// A post-processing pass that fails leaves the document as it stands.
template <cmark_node *(*Hook)(cmark_syntax_extension *, cmark_parser *, cmark_node *)>
struct CmarkHook<Hook> {
  static cmark_node *call(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *root) noexcept {
    return platform::at_c_boundary(hook_log(), "An extension's post-processing", root,
                                   [&] { return Hook(extension, parser, root); });
  }
};

// An inline match that fails matches nothing.
template <cmark_node *(*Hook)(cmark_syntax_extension *, cmark_parser *, cmark_node *, unsigned char,
                              cmark_inline_parser *)>
struct CmarkHook<Hook> {
  static cmark_node *call(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *parent,
                          unsigned char character, cmark_inline_parser *inline_parser) noexcept {
    return platform::at_c_boundary(hook_log(), "An extension's inline match", nullptr,
                                   [&] { return Hook(extension, parser, parent, character, inline_parser); });
  }
};

template <void (*Hook)(cmark_syntax_extension *, cmark_html_renderer *, cmark_node *, cmark_event_type, int)>
struct CmarkHook<Hook> {
  static void call(cmark_syntax_extension *extension, cmark_html_renderer *renderer, cmark_node *node,
                   cmark_event_type event, int options) noexcept {
    platform::at_c_boundary(hook_log(), "An extension's HTML rendering",
                            [&] { Hook(extension, renderer, node, event, options); });
  }
};

template <const char *(*Hook)(cmark_syntax_extension *, cmark_node *)>
struct CmarkHook<Hook> {
  static const char *call(cmark_syntax_extension *extension, cmark_node *node) noexcept {
    return platform::at_c_boundary(hook_log(), "An extension's type name", "<unknown>",
                                   [&] { return Hook(extension, node); });
  }
};

template <int (*Hook)(cmark_syntax_extension *, cmark_node *, cmark_node_type)>
struct CmarkHook<Hook> {
  static int call(cmark_syntax_extension *extension, cmark_node *node, cmark_node_type child_type) noexcept {
    return platform::at_c_boundary(hook_log(), "An extension's containment rule", 0,
                                   [&] { return Hook(extension, node, child_type); });
  }
};

template <void (*Hook)(cmark_syntax_extension *, cmark_mem *, cmark_node *)>
struct CmarkHook<Hook> {
  static void call(cmark_syntax_extension *extension, cmark_mem *mem, cmark_node *node) noexcept {
    platform::at_c_boundary(hook_log(), "An extension's release of its node data",
                            [&] { Hook(extension, mem, node); });
  }
};

// A registration that fails registers nothing more.
template <int (*Hook)(cmark_plugin *)>
struct CmarkHook<Hook> {
  static int call(cmark_plugin *plugin) noexcept {
    return platform::at_c_boundary(hook_log(), "The extensions' registration", 0, [&] { return Hook(plugin); });
  }
};

template <auto Hook>
inline constexpr auto cmark_hook = &CmarkHook<Hook>::call;

}  // namespace sorvane::extensions
