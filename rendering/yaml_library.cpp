/*
 * Loads libyaml at run time and hands out its functions as one table of pointers. The work happens
 * once, in the initializer of a static, so concurrent first calls wait for it and a failure is
 * remembered rather than retried.
 */
#include "rendering/yaml_library.hpp"

#include "platform/dynamic/loaded_library.hpp"

namespace sorvane::rendering {

const YamlLibrary *yaml_library() {
  static const YamlLibrary *loaded = []() -> const YamlLibrary * {
    static const platform::LoadedLibrary library("libyaml-0.so.2");  // kept for good once loaded
    // Static like the library, since callers keep using the returned pointer after this function
    // ends.
    static const YamlLibrary entries{
        library.symbol<decltype(yaml_parser_initialize)>("yaml_parser_initialize"),
        library.symbol<decltype(yaml_parser_set_input_string)>("yaml_parser_set_input_string"),
        library.symbol<decltype(yaml_parser_load)>("yaml_parser_load"),
        library.symbol<decltype(yaml_parser_delete)>("yaml_parser_delete"),
        library.symbol<decltype(yaml_document_get_root_node)>("yaml_document_get_root_node"),
        library.symbol<decltype(yaml_document_get_node)>("yaml_document_get_node"),
        library.symbol<decltype(yaml_document_delete)>("yaml_document_delete"),
    };
    // All or nothing: callers test only the table pointer, never a single entry.
    const bool complete = entries.parser_initialize && entries.parser_set_input_string && entries.parser_load &&
                          entries.parser_delete && entries.document_get_root_node && entries.document_get_node &&
                          entries.document_delete;
    return complete ? &entries : nullptr;
  }();
  return loaded;
}

}  // namespace sorvane::rendering
