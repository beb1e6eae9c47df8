// cmark-gfm's own HTML renderer and extension registration, replaced by the
// system's. This file is compiled into every executable as an object file: a
// definition in the executable takes precedence over the shared library's, even
// for the library's internal calls. In a static archive or a shared library the
// stock definitions could silently win.
#include "extensions/html_renderer.h"
#include "extensions/registration.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <cmark-gfm_version.h>

// The replacements rely on the library's internal records (renderer state,
// extension record, node), which change between releases.
static_assert(CMARK_GFM_VERSION == ((0 << 24) | (29 << 16) | (0 << 8) | 6),
              "the renderer and registration overrides are written for cmark-gfm 0.29.0.gfm.6");

extern "C" char *cmark_render_html(cmark_node *root, int options, cmark_llist *extensions) {
  return sorvane_render_html(root, options, extensions);
}

extern "C" char *cmark_render_html_with_mem(cmark_node *root, int options, cmark_llist *extensions,
                                            cmark_mem *mem) {
  return sorvane_render_html_with_mem(root, options, extensions, mem);
}

extern "C" void cmark_gfm_core_extensions_ensure_registered(void) { sorvane_core_extensions_ensure_registered(); }
