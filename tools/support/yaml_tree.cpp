/*
 * Builds the tree by recursive descent over one shared parser. read_yaml_file skips the stream and
 * document starts, then compose takes the events of one node up to and including its end event, so
 * the next pull begins at the following node. Reading stops after the first document's root.
 */
#include "tools/support/yaml_tree.hpp"

#include "platform/yaml_owners.hpp"
#include "tools/support/tool_files.hpp"

#include <stdexcept>

namespace sorvane::tools {
namespace {

using Parser = sorvane::platform::YamlParserOwner;
using Event = sorvane::platform::YamlEventOwner;

yaml_event_type_t next_event(Parser &parser, Event &event) {
  if (!event.adopt(yaml_parser_parse(parser.get(), event.get()))) {
    throw std::runtime_error(std::string("YAML: ") + (parser->problem ? parser->problem : "parse error"));
  }
  return event->type;
}

YamlNode compose(Parser &parser, Event &first);

YamlNode compose_next(Parser &parser) {
  Event event;
  next_event(parser, event);
  return compose(parser, event);
}

YamlNode compose(Parser &parser, Event &first) {
  YamlNode node;
  switch (first->type) {
    case YAML_SCALAR_EVENT:
      node.text.assign(reinterpret_cast<const char *>(first->data.scalar.value), first->data.scalar.length);
      return node;
    case YAML_SEQUENCE_START_EVENT:
      node.kind = YamlNode::Kind::sequence;
      for (;;) {
        Event event;
        if (next_event(parser, event) == YAML_SEQUENCE_END_EVENT) return node;
        node.items.push_back(compose(parser, event));
      }
    case YAML_MAPPING_START_EVENT:
      node.kind = YamlNode::Kind::mapping;
      for (;;) {
        Event key;
        if (next_event(parser, key) == YAML_MAPPING_END_EVENT) return node;
        // The key must be composed before the value is pulled, as both come from the same parser:
        // "a: 1" gives {"a", "1"}. A key that is itself a list or mapping ends up as empty text.
        YamlNode key_node = compose(parser, key);
        node.entries.push_back(YamlEntry{key_node.text, compose_next(parser)});
      }
    // An alias ("*name") ends here too.
    default:
      throw std::runtime_error("YAML: unexpected event");
  }
}

}  // namespace

// With duplicate keys the first entry wins; a scalar or sequence has no entries and gives null.
const YamlNode *YamlNode::find(const std::string &key) const {
  for (const auto &entry : entries) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

YamlNode read_yaml_file(const std::string &path) {
  const std::string text = read_input_file(path);
  Parser parser;
  if (!parser.adopt(yaml_parser_initialize(parser.get()))) throw std::runtime_error("YAML: out of memory");
  // libyaml keeps a pointer to these bytes, so text must outlive the parser.
  yaml_parser_set_input_string(parser.get(), reinterpret_cast<const unsigned char *>(text.data()), text.size());
  for (;;) {
    Event event;
    const auto type = next_event(parser, event);
    if (type == YAML_STREAM_END_EVENT) break;
    if (type == YAML_STREAM_START_EVENT || type == YAML_DOCUMENT_START_EVENT) continue;
    return compose(parser, event);
  }
  // An empty file reaches this and gives an empty scalar.
  return {};
}

}  // namespace sorvane::tools
