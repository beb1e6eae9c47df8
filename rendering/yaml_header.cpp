/*
 * Turns the YAML header of a document into an HTML table or, failing that, a fenced code block.
 * The text goes through compose, which loads it with libyaml and has Converter copy the node tree
 * into plain Values; renderYaml and cell then call each other to write nested tables. A failure
 * while loading or converting travels up as an empty optional, and renderYamlHeader answers it
 * with the fenced block, so no partial table is shown.
 */
#include "rendering/yaml_header.hpp"
#include "rendering/settings.hpp"

#include "rendering/html_escape.hpp"
#include "rendering/yaml_library.hpp"

#include <algorithm>

namespace sorvane::rendering::yaml {

namespace {

// One instance serves one conversion: its node and byte counts run over the whole tree and are
// never reset.
class Converter {
 public:
  explicit Converter(yaml_document_t &document) : document_(document) {}

  std::optional<Value> convert(const yaml_node_t &node, int depth) {
    // The root comes in at depth 1, so depth 64 passes and 65 fails; the 10000th node passes and
    // the next fails. A node reached through several aliases counts at every visit, and a cycle
    // ends at the depth bound.
    if (depth > kMaxDepth || ++nodes_ > kMaxNodes) {
      return std::nullopt;
    }
    switch (node.type) {
      case YAML_SCALAR_NODE:
        text_bytes_ += node.data.scalar.length;
        if (text_bytes_ > kMaxTextBytes) return std::nullopt;
        // Built from the stated length, so a NUL inside the scalar does not cut it short.
        return Value{std::string(reinterpret_cast<const char *>(node.data.scalar.value), node.data.scalar.length)};
      case YAML_SEQUENCE_NODE:
        return convert_sequence(node, depth);
      case YAML_MAPPING_NODE:
        return convert_mapping(node, depth);
      default:
        return std::nullopt;
    }
  }

 private:
  // A document exists only when the library was loaded.
  const yaml_node_t *node_at(int index) { return yaml_library()->document_get_node(&document_, index); }

  std::optional<Value> convert_sequence(const yaml_node_t &node, int depth) {
    Value::List items;
    // Items are indexes into the document, not pointers, hence the lookup through node_at.
    for (const yaml_node_item_t *item = node.data.sequence.items.start; item < node.data.sequence.items.top; ++item) {
      const yaml_node_t *child = node_at(*item);
      if (!child) return std::nullopt;
      auto value = convert(*child, depth + 1);
      if (!value) return std::nullopt;
      items.push_back(std::move(*value));
    }
    return Value{std::move(items)};
  }

  std::optional<Value> convert_mapping(const yaml_node_t &node, int depth) {
    Value::Pairs pairs;
    for (const yaml_node_pair_t *pair = node.data.mapping.pairs.start; pair < node.data.mapping.pairs.top; ++pair) {
      const yaml_node_t *key_node = node_at(pair->key);
      const yaml_node_t *value_node = node_at(pair->value);
      if (!key_node || !value_node) return std::nullopt;
      // The key is converted before its kind is known, so even a key that is dropped spends nodes
      // and bytes and can fail the whole header.
      auto key = convert(*key_node, depth + 1);
      if (!key) return std::nullopt;
      auto *key_text = std::get_if<Value::Text>(&key->shape);
      // A pair whose key is a list or mapping is left out and its value never visited: {[a]: 1, b:
      // 2} keeps only b.
      if (!key_text) continue;
      auto value = convert(*value_node, depth + 1);
      if (!value) return std::nullopt;
      pairs.push_back(Pair{std::move(*key_text), std::move(*value)});
    }
    return Value{std::move(pairs)};
  }

  yaml_document_t &document_;
  int nodes_ = 0;
  std::size_t text_bytes_ = 0;
};

// An empty text does not count as empty here, so a lone empty scalar as root still falls back to
// the fenced block.
bool is_empty_collection(const Value &value) {
  if (auto *list = std::get_if<Value::List>(&value.shape)) return list->empty();
  if (auto *pairs = std::get_if<Value::Pairs>(&value.shape)) return pairs->empty();
  return false;
}

// A nested item on one line, in YAML's flow style: [a, b], {k: v}.
std::string flow_text(const Value &value) {
  // Left unescaped at every level, because list_cell escapes the finished line once; escaping here
  // too would turn & into &amp;amp;.
  if (auto *text = std::get_if<Value::Text>(&value.shape)) return *text;
  std::string out;
  if (auto *list = std::get_if<Value::List>(&value.shape)) {
    out = "[";
    for (std::size_t index = 0; index < list->size(); ++index) {
      if (index > 0) out += ", ";
      out += flow_text((*list)[index]);
    }
    return out + "]";
  }
  const auto &pairs = std::get<Value::Pairs>(value.shape);
  out = "{";
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    if (index > 0) out += ", ";
    out += pairs[index].key + ": " + flow_text(pairs[index].value);
  }
  return out + "}";
}

std::string list_cell(const Value::List &items) {
  std::string cell = "<ul>\n";
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (index > 0) cell += "\n";
    cell += "<li>" + html_escape(flow_text(items[index])) + "</li>";
  }
  return cell + "</ul>";
}

// Returns finished HTML that the caller must not escape again. A mapping becomes a nested table,
// while a list gets one bullet per item with deeper levels in flow style.
std::string cell(const Value &value) {
  if (is_empty_collection(value)) return "";
  if (auto *pairs = std::get_if<Value::Pairs>(&value.shape)) return Settings::renderYaml(*pairs);
  if (auto *list = std::get_if<Value::List>(&value.shape)) return list_cell(*list);
  return html_escape(std::get<Value::Text>(value.shape));
}

// libyaml's time grows with the square of the flow nesting ("[[[[..."), so a
// header nested deeper than any table may be is refused before parsing. The
// count ignores quoting: brackets inside texts only ever make it larger.
bool flow_nesting_exceeds(std::string_view header, int limit) {
  int depth = 0;
  for (char character : header) {
    if (character == '[' || character == '{') {
      // With a limit of 64, the 65th bracket open at once refuses the header.
      if (++depth > limit) return true;
    } else if ((character == ']' || character == '}') && depth > 0) {
      // Stops at zero, so stray closing brackets cannot offset later opening ones: "]][[" still
      // reaches 2.
      --depth;
    }
  }
  return false;
}

// The root of the header's one document; none for malformed YAML, a stream
// without a document or with a second one.
std::optional<Value> compose(std::string_view header) {
  if (flow_nesting_exceeds(header, kMaxDepth)) return std::nullopt;
  const YamlLibrary *yaml = yaml_library();
  if (yaml == nullptr) return std::nullopt;  // without the reader the header shows as written
  LoadedYamlParser parser;
  if (!parser.adopt(yaml->parser_initialize(parser.get()))) return std::nullopt;
  // libyaml reads from this buffer without copying it, so the header must stay alive until the
  // last load below.
  yaml->parser_set_input_string(parser.get(), reinterpret_cast<const unsigned char *>(header.data()), header.size());
  LoadedYamlDocument document;
  if (!document.adopt(yaml->parser_load(parser.get(), document.get()))) return std::nullopt;
  const yaml_node_t *root = yaml->document_get_root_node(document.get());
  if (!root) return std::nullopt;
  // At the end of the stream libyaml loads a document without a root, so this second load has to
  // succeed and come back empty.
  LoadedYamlDocument next;
  if (!next.adopt(yaml->parser_load(parser.get(), next.get())) || yaml->document_get_root_node(next.get())) {
    return std::nullopt;
  }
  // The Value owns copies of all texts and so outlives the parser and both documents, which are
  // released on return.
  return Settings::parseYaml(*document, *root);
}

std::size_t longest_backtick_run_opening_a_line(std::string_view text) {
  std::size_t longest = 0;
  std::size_t line_start = 0;
  while (line_start < text.size()) {
    std::size_t position = text.find_first_not_of(" \t", line_start);
    if (position == std::string_view::npos) break;
    // On a blank line the position is the line feed itself, giving a run of 0.
    std::size_t run_end = text.find_first_not_of('`', position);
    if (run_end == std::string_view::npos) run_end = text.size();
    longest = std::max(longest, run_end - position);
    std::size_t line_end = text.find('\n', position);
    if (line_end == std::string_view::npos) break;
    line_start = line_end + 1;
  }
  return longest;
}

}  // namespace

std::string fenced_yaml_block(std::string_view header) {
  // One backtick longer than any run that opens a line, and at least three: a header line starting
  // with four gets a fence of five.
  std::string fence(std::max<std::size_t>(3, longest_backtick_run_opening_a_line(header) + 1), '`');
  std::string block = fence + "yaml\n";
  block += header;
  return block + fence + "\n";
}

}  // namespace sorvane::rendering::yaml

namespace sorvane::rendering {

using yaml::Value;

// Depth starts at 1, the value the bound in convert is counted from.
std::optional<Value> Settings::parseYaml(yaml_document_t &document, const yaml_node_t &node) {
  return yaml::Converter(document).convert(node, 1);
}

std::string Settings::renderYaml(const Value::Pairs &pairs) {
  if (pairs.empty()) return "";
  std::string table = "<table>";
  for (const yaml::Pair &pair : pairs) {
    table += "<tr><td align='right'><strong>" + html_escape(pair.key) + "</strong></td><td>" + yaml::cell(pair.value) +
             "</td></tr>\n";
  }
  return table + "</table>";
}

std::string Settings::renderYamlHeader(std::string_view header, bool &isHTML) const {
  if (tableExtension) {
    auto value = yaml::compose(header);
    // Only a mapping or an empty collection replaces the header; a plain scalar or a filled list
    // as root is shown as code. An empty root yields an empty string with isHTML set, so the
    // header leaves no trace on the page.
    if (value && (yaml::is_empty_collection(*value) || std::holds_alternative<Value::Pairs>(value->shape))) {
      isHTML = true;
      auto *pairs = std::get_if<Value::Pairs>(&value->shape);
      return pairs ? renderYaml(*pairs) : "";
    }
  }
  isHTML = false;
  return yaml::fenced_yaml_block(header);
}

}  // namespace sorvane::rendering
