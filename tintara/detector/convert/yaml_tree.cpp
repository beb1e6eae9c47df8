/*
 * Builds a node tree from a YAML file by recursive descent over libyaml's events. The reader skips
 * the stream and document starts, then composes the root from the event it has already taken;
 * nested nodes pull further events from the same parser, so the order of reads is the order of the
 * file. Failures surface as exceptions, and the wrapper types release the libyaml objects and the
 * file on the way out.
 */
#include "tintara/detector/convert/yaml_tree.hpp"

#include <yaml.h>

#include <cstdio>
#include <stdexcept>

namespace tintara::detector::convert {
namespace {

struct Parser {
  yaml_parser_t parser{};
  Parser() { yaml_parser_initialize(&parser); }
  ~Parser() { yaml_parser_delete(&parser); }
};

struct Event {
  yaml_event_t event{};
  ~Event() { yaml_event_delete(&event); }
};

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

// Needs a fresh Event for each call, because libyaml overwrites the structure without freeing what
// it held.
yaml_event_type_t next_event(Parser &parser, Event &event) {
  if (!yaml_parser_parse(&parser.parser, &event.event)) {
    throw std::runtime_error(std::string("YAML: ") + (parser.parser.problem ? parser.parser.problem : "parse error"));
  }
  return event.event.type;
}

YamlNode compose(Parser &parser, Event &first);

YamlNode compose_next(Parser &parser) {
  Event event;
  next_event(parser, event);
  return compose(parser, event);
}

YamlNode compose(Parser &parser, Event &first) {
  YamlNode node;
  switch (first.event.type) {
    case YAML_SCALAR_EVENT:
      // The text is copied because the scalar's buffer goes away with its event.
      node.text.assign(reinterpret_cast<const char *>(first.event.data.scalar.value), first.event.data.scalar.length);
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
        YamlNode key_node = compose(parser, key);
        // The key's events are used up by now, so the next event opens its value: "a: [1]" reads
        // "a", then the sequence.
        node.entries.push_back(YamlEntry{key_node.text, compose_next(parser)});
      }
    // An alias ends up here too.
    default:
      throw std::runtime_error("YAML: unexpected event");
  }
}

}  // namespace

const YamlNode *YamlNode::find(const std::string &key) const {
  // The first of two equal keys wins; a scalar or sequence has no entries and gives null.
  for (const auto &entry : entries) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

YamlNode read_yaml_file(const std::string &path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw std::runtime_error("cannot open " + path);
  // Declared after the file so that it is destroyed before the file it reads from is closed.
  Parser parser;
  yaml_parser_set_input_file(&parser.parser, file.get());
  for (;;) {
    Event event;
    const auto type = next_event(parser, event);
    if (type == YAML_STREAM_END_EVENT) break;
    if (type == YAML_STREAM_START_EVENT || type == YAML_DOCUMENT_START_EVENT) continue;
    // Only the first document's root is read.
    return compose(parser, event);
  }
  // A stream without documents gives an empty scalar.
  return {};
}

}  // namespace tintara::detector::convert
