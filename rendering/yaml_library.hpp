// libyaml, the reader of YAML front matter, loaded when a page first has a
// front matter to read: most pages have none, and then the library costs
// nothing at start-up.
#pragma once

#include "platform/c_owner.hpp"

#include <yaml.h>

namespace sorvane::rendering {

// The libyaml entries the front matter uses, typed by libyaml's own declarations.
struct YamlLibrary {
  decltype(&yaml_parser_initialize) parser_initialize;
  decltype(&yaml_parser_set_input_string) parser_set_input_string;
  decltype(&yaml_parser_load) parser_load;
  decltype(&yaml_parser_delete) parser_delete;
  decltype(&yaml_document_get_root_node) document_get_root_node;
  decltype(&yaml_document_get_node) document_get_node;
  decltype(&yaml_document_delete) document_delete;
};

// The library, loaded on the first call; null when it or one of its entries is missing.
const YamlLibrary *yaml_library();

// A parser or document exists only when the library was loaded.
inline void delete_yaml_parser(yaml_parser_t *parser) { yaml_library()->parser_delete(parser); }
inline void delete_yaml_document(yaml_document_t *document) { yaml_library()->document_delete(document); }

using LoadedYamlParser = platform::CInPlace<yaml_parser_t, delete_yaml_parser>;
using LoadedYamlDocument = platform::CInPlace<yaml_document_t, delete_yaml_document>;

}  // namespace sorvane::rendering
