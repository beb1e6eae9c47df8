// Owners of libyaml's parser, document and event: structs that live in place
// and own heap memory once libyaml set them up.
#pragma once

#include "platform/c_owner.hpp"

#include <yaml.h>

namespace sorvane::platform {

using YamlParserOwner = CInPlace<yaml_parser_t, yaml_parser_delete>;
using YamlDocumentOwner = CInPlace<yaml_document_t, yaml_document_delete>;
using YamlEventOwner = CInPlace<yaml_event_t, yaml_event_delete>;

}  // namespace sorvane::platform
