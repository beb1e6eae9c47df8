/*
 * Resolves the gumbo entries on the first call and hands out the same table, or null, from then
 * on.
 */
#include "rendering/gumbo_library.hpp"

#include "platform/dynamic/loaded_library.hpp"

namespace sorvane::rendering {

const GumboLibrary *gumbo_library() {
  static const GumboLibrary *loaded = []() -> const GumboLibrary * {
    static const platform::LoadedLibrary library("libgumbo.so.1");  // kept for good once loaded
    static const GumboLibrary entries{
        library.symbol<decltype(gumbo_parse_with_options)>("gumbo_parse_with_options"),
        library.symbol<decltype(gumbo_get_attribute)>("gumbo_get_attribute"),
        library.symbol<decltype(gumbo_destroy_output)>("gumbo_destroy_output"),
        library.symbol<const GumboOptions>("kGumboDefaultOptions"),
    };
    // All four entries or none: callers test the table's pointer, not its members.
    const bool complete =
        entries.parse_with_options && entries.get_attribute && entries.destroy_output && entries.default_options;
    return complete ? &entries : nullptr;
  }();
  // A failed load is remembered too, and later calls return null without trying again.
  return loaded;
}

}  // namespace sorvane::rendering
