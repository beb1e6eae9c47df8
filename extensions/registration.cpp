#include "extensions/registration.h"

#include "extensions/cmark_hooks.hpp"
#include "extensions/core_extensions.h"
#include "extensions/emoji.h"
#include "extensions/heads.h"
#include "extensions/inlineimage.h"
#include "extensions/mention.h"
#include "extensions/syntax_highlight.h"

#include <cmark-gfm-extension_api.h>
#include <cmark-gfm/registry.h>

namespace {

using ExtensionCreator = cmark_syntax_extension *(*)();

// One row per extension, in registration order: table, strikethrough,
// autolink, tagfilter, tasklist, mention, inlineimage, syntaxhighlight, emoji,
// heads. Parsers attach extensions by name, so the order only shows in the
// registry's listing. "checkbox" is deliberately not registered.
constexpr ExtensionCreator kExtensionCreators[] = {
    create_table_extension,
    create_strikethrough_extension,
    create_autolink_extension,
    create_tagfilter_extension,
    create_tasklist_extension,
    create_mention_extension,
    create_inlineimage_extension,
    create_syntaxhighlight_extension,
    create_emoji_extension,
    create_heads_extension,
};

int core_extensions_registration(cmark_plugin *plugin) {
  for (ExtensionCreator create : kExtensionCreators) {
    cmark_plugin_register_syntax_extension(plugin, create());
  }
  return 1;
}

}  // namespace

extern "C" void sorvane_core_extensions_ensure_registered(void) {
  static int registered = 0;
  if (registered == 0) {
    cmark_register_plugin(sorvane::extensions::cmark_hook<core_extensions_registration>);
    registered = 1;
  }
}
